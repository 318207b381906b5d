// The batch mode of the program, for servers without a display:
//   velmora-update --batch [--dir DIR] [--server TEXT]
//                  [--database Velmora.fdb|Velmora3.fdb] [--embedded] [--steps 1234]
// runs the given steps in order in DIR and prints every log line as the
// window would append it. Exit status: 0 when every step succeeded (step 4
// when it logged "< Check finished. >"), 1 when a step failed, 2 on bad usage.
#pragma once

#include <iosfwd>

int RunBatch(int argc, char **argv, std::ostream &aOut, std::ostream &aErr);
