// Scheduled events (Sybase ASA): the object kind, its schedules and its
// compare steps. The steps run on every server and find nothing elsewhere.
#pragma once

#include <cstdint>

#include "dbcCompObj.h"

class TDBComparer;
class TEvtData;

// One schedule of an event, owned by it.
class TEvtSdlData : public TObject {
public:
    explicit TEvtSdlData(TEvtData *aEvent = nullptr) : fEvent(aEvent) {}
    std::string ClassName() const override { return "TEvtSdlData"; }

    std::string ObjName;
    std::string StartTime, EndTime, StartDate;
    int EveryHours = 0, EveryMinutes = 0, EverySeconds = 0;
    uint32_t DaysOfWeek = 0;
    // Bit 0 stands for day 1 up to bit 30 for day 31; bit 31 for day "0".
    uint32_t DaysOfMonth = 0;

    std::string Def() const;

private:
    TEvtData *fEvent;
    std::string DaysOfMonthText() const;
};

class TEvtData : public TDbObj {
public:
    explicit TEvtData(TCustomObjs *aObjs = nullptr) : TDbObj(aObjs) { ObjType = dboEvent; }
    std::string ClassName() const override { return "TEvtData"; }

    TStringList Schedules{true}; // TEvtSdlData, owned
    std::string EnableAt;
    bool Enabled = true;
    std::string EventType;
    std::string WhereCondition;

    // Adds a schedule owned by this event.
    TEvtSdlData *AddSchedule(const std::string &aName);

    std::string Def() const override;
    std::string DropDef() const override;
};

// Compare steps of events.
void CreateEvents(TDBComparer *c);
void AlterEvents(TDBComparer *c);
void DropEvents(TDBComparer *c);
