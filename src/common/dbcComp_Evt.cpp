/*
 * Builds the Sybase ASA CREATE EVENT text, including its schedules, and runs the create, alter and
 * drop steps for events. A TEvtData owns its TEvtSdlData schedules, and its Def joins each
 * schedule's Def after the event type and WHERE condition. AlterEvents compares the full Def text
 * of master and target and drops and recreates the event when they differ.
 */
#include "dbcComp_Evt.h"

#include "dbcDBComparer.h"
#include "dbcDBStructure.h"
#include "dbcSQL_Exec.h"

namespace {
TEvtData *EventAt(const TStringList &aList, int i) {
    return aList.ObjectAs<TEvtData>(i);
}

std::string Quoted(const std::string &aText) {
    return QuoteStrLiteral(aText, dbSybaseASA);
}

void AddDescriptionOf(TDBComparer *c, TDbObj *aObj) {
    if (DescriptionsCompared(c) && !aObj->Description.empty())
        c->SQLExec()->AddDescription(aObj);
}
} // namespace

// ---------------------------------------------------------------- schedule

std::string TEvtSdlData::DaysOfMonthText() const {
    std::string days;
    auto add = [&days](const std::string &aDay) { days += (days.empty() ? "" : ", ") + aDay; };
    // Bit 31 is printed first as "0", then days 1 to 31 in ascending order. For example, bits 31,
    // 0 and 4 give "0, 1, 5".
    if (DaysOfMonth & (uint32_t(1) << 31))
        add("0");
    for (int bit = 0; bit < 31; ++bit)
        if (DaysOfMonth & (uint32_t(1) << bit))
            add(IntToStr(bit + 1));
    return days;
}

std::string TEvtSdlData::Def() const {
    std::string s = "SCHEDULE";
    // The schedule name is quoted through the owning event when there is one, and written as
    // stored otherwise.
    if (!ObjName.empty())
        s += " " + (fEvent ? fEvent->QuoteIdent(ObjName) : ObjName);
    // Both times give BETWEEN. EndTime without StartTime is not rendered.
    if (!StartTime.empty() && !EndTime.empty())
        s += " BETWEEN " + Quoted(StartTime) + " AND " + Quoted(EndTime);
    else if (!StartTime.empty())
        s += " START TIME " + Quoted(StartTime);
    // Only one interval is written: hours take precedence over minutes, and minutes over seconds.
    // For example, hours 0 and minutes 15 give "EVERY 15 MINUTES".
    if (EveryHours != 0)
        s += " EVERY " + IntToStr(EveryHours) + " HOURS";
    else if (EveryMinutes != 0)
        s += " EVERY " + IntToStr(EveryMinutes) + " MINUTES";
    else if (EverySeconds != 0)
        s += " EVERY " + IntToStr(EverySeconds) + " SECONDS";
    if (DaysOfMonth != 0)
        s += " ON(" + DaysOfMonthText() + ")";
    if (!StartDate.empty())
        s += " START DATE " + Quoted(StartDate);
    return s;
}

// ------------------------------------------------------------------- event

TEvtSdlData *TEvtData::AddSchedule(const std::string &aName) {
    auto *schedule = new TEvtSdlData(this);
    schedule->ObjName = aName;
    Schedules.AddObject(aName, schedule);
    return schedule;
}

std::string TEvtData::Def() const {
    std::string s = "CREATE EVENT " + QuoteIdent(ObjName());
    if (!EventType.empty())
        s += sLineBreak + std::string(" TYPE ") + EventType;
    if (!WhereCondition.empty())
        s += sLineBreak + std::string(" WHERE ") + WhereCondition;
    // The first schedule is preceded by a line break, and each later one by a comma and a line
    // break.
    for (int i = 0; i < Schedules.Count(); ++i)
        s += (i == 0 ? std::string(sLineBreak) : "," + std::string(sLineBreak)) + " " +
             Schedules.ObjectAs<TEvtSdlData>(i)->Def();
    // ENABLE or DISABLE is always written.
    s += sLineBreak + std::string(" ") + (Enabled ? "ENABLE" : "DISABLE");
    if (!EnableAt.empty())
        s += " AT " + EnableAt;
    if (!Body.empty())
        s += sLineBreak + std::string("HANDLER") + sLineBreak + Body;
    return s;
}

std::string TEvtData::DropDef() const {
    return "DROP EVENT " + QuoteIdent(ObjName());
}

// ------------------------------------------------------------ compare steps

void CreateEvents(TDBComparer *c) {
    TObjs *master = c->MObjs();
    TScriptSection section(c->SQLExec(), "/* Create event... */");
    for (int i = 0; i < master->Evt.Count(); ++i) {
        TEvtData *e = EventAt(master->Evt, i);
        // An event is skipped only when it is excluded, or when it is both paired and already
        // created.
        if (e->CompExclude || (e->RefObj && e->GetObjCreated()))
            continue;
        section.Open();
        e->CreateDependDef();
        AddDescriptionOf(c, e);
    }
}

void AlterEvents(TDBComparer *c) {
    TObjs *master = c->MObjs();
    TScriptSection section(c->SQLExec(), "/* Alter event... */");
    for (int i = 0; i < master->Evt.Count(); ++i) {
        TEvtData *m = EventAt(master->Evt, i);
        TDbObj *t = m->RefObj;
        if (!t || m->CompExclude)
            continue;
        // Events are compared by their whole create text.
        if (m->Def() != t->Def()) {
            // An event is changed by dropping it and creating it again.
            section.Open();
            t->DropDependDef();
            m->CreateDependDef();
        }
        if (DescriptionsCompared(c) && m->Description != t->Description)
            c->SQLExec()->AddDescription(m);
    }
}

void DropEvents(TDBComparer *c) {
    // Surplus target events are dropped through the shared helper.
    DropSurplusObjs(c, c->TgtObjs()->Evt, "/* Drop event... */");
}
