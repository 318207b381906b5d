// The fixed sequence of compare steps that turns the differences between
// two prepared structures into an executable script.
#pragma once

class TDBComparer;

// Walks the object kinds in their fixed order; each step handles one kind.
void CompareObjectKinds(TDBComparer *aComparer);
