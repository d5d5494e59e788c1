/*
 * Tests the task list, the reminder and the staff register against the fresh database and standing
 * clock that DbTest sets up. Tasks adds, edits, snoozes, finishes and removes rows of gorevler and
 * lists the active ones. TaskReminder::check reads the same rows at the clock's moment and emits
 * due with what it found. Personnel saves typed text, refusing bad amounts or dates field by
 * field, and lists members of teslim_eden by name. Each fixture builds a new Tasks or Personnel on
 * dm.db() for every call, so no state is held between calls but the database itself.
 */
#include "tasks/Tasks.h"
#include "TestDb.h"
#include "data/Clock.h"
#include "data/DateText.h"
#include "tasks/Personnel.h"
#include "tasks/TaskReminder.h"

#include <optional>
#include <vector>

using namespace zozir;
using namespace zozir::test;

namespace {

// The same day DbTest fixes the clock to, so tasks placed on Today are the current day's tasks.
const QDate Today(2026, 12, 15);

// Builds a moment on Today moved by dayOffset days from an "HH:mm:ss" text. For example,
// at("23:59:50", -1) is 14.12.2026 23:59:50.
QDateTime at(const char *hhmmss, int dayOffset = 0)
{
    return QDateTime(Today.addDays(dayOffset),
                     QTime::fromString(QString::fromLatin1(hhmmss), QStringLiteral("HH:mm:ss")));
}

// Keeps the list's order, so comparing the results checks the order as well as the members.
QStringList subjects(const QList<Task> &tasks)
{
    QStringList out;
    for (const Task &t : tasks)
        out << t.konu;
    return out;
}

} // namespace

class TasksTest : public DbTest
{
protected:
    // Made after SetUp opened the database.
    Tasks tasks() const { return Tasks(dm.db()); }

    // Builds an Entry from UTF-8 subject and note texts and an "HH:mm" time. It expects a positive
    // row number and prints the refusal reason if none came back. The returned number is what
    // later calls address the task by.
    qint64 add(const char *konu, const QDate &day, const char *hhmm, const char *note = "")
    {
        QString why;
        const qint64 no =
            tasks().add({QString::fromUtf8(konu), day,
                         QTime::fromString(QString::fromLatin1(hhmm), QStringLiteral("HH:mm")),
                         QString::fromUtf8(note)},
                        &why);
        EXPECT_GT(no, 0) << why.toStdString();
        return no;
    }
    // Counts every row of gorevler, inactive ones included, so it shows whether anything at all
    // was written.
    int count() { return scalar(QStringLiteral("SELECT COUNT(*) FROM gorevler")).toInt(); }
};

TEST_F(TasksTest, RefusedWithoutSubjectOrDayAndNothingWritten)
{
    // Each case lacks a subject or a day; a subject of only spaces counts as none.
    const struct
    {
        const char *name;
        Tasks::Entry entry;
    } cases[] = {
        {"no subject", {QString(), Today, QTime(10, 0), QStringLiteral("not")}},
        {"blank subject", {QStringLiteral("   "), Today, QTime(10, 0), {}}},
        {"no day picked", {QStringLiteral("Tüp al"), QDate(), QTime(10, 0), {}}},
    };
    // An existing task lets the test check that a refused update leaves it as it was.
    const qint64 kept = add("Kasa sayımı", Today, "09:00");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString why;
        // A refused add returns 0 rather than a row number and gives the same message as a refused
        // update.
        EXPECT_EQ(tasks().add(c.entry, &why), 0);
        EXPECT_EQ(why, QStringLiteral("Boşlukları Doldurunuz..."));
        EXPECT_FALSE(tasks().update(kept, c.entry, &why));
        EXPECT_EQ(why, QStringLiteral("Boşlukları Doldurunuz..."));
    }
    // Only the kept task is there, so neither refused adds nor refused updates wrote anything.
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(tasks().task(kept)->konu, QStringLiteral("Kasa sayımı"));
}

TEST_F(TasksTest, DaysStoredAsDatesAndListedInDateOrder)
{
    // As texts "dd.MM.yyyy" these would sort 05.01 < 20.12 < 31.12.
    add("Ocak", QDate(2027, 1, 5), "08:00");
    add("Aralık sonu", QDate(2026, 12, 31), "18:00", "yıl sonu\nsayım");
    add("Bugün geç", Today, "16:45");
    add("Bugün erken", Today, "09:15");
    // Tasks are ordered by day, then by time within a day: Today 09:15, then Today 16:45, then
    // 31.12.2026, then 05.01.2027.
    EXPECT_EQ(subjects(tasks().active()),
              (QStringList{"Bugün erken", "Bugün geç", "Aralık sonu", "Ocak"}));
    EXPECT_EQ(subjects(tasks().ofDay(Today)), (QStringList{"Bugün erken", "Bugün geç"}));
    EXPECT_TRUE(tasks().ofDay(Today.addDays(1)).isEmpty());
    // The day is stored as an ISO date and the time as "HH:mm", and an added task has durum 1.
    EXPECT_EQ(scalar(QStringLiteral("SELECT tarih || ' ' || saat || ' ' || durum FROM gorevler "
                                    "WHERE konu = 'Ocak'"))
                  .toString(),
              QStringLiteral("2027-01-05 08:00 1"));
    // Index 2 of the order above is "Aralık sonu"; its note keeps the line break.
    const Task t = tasks().active()[2];
    EXPECT_EQ(t.tarih, QDate(2026, 12, 31));
    EXPECT_EQ(t.aciklama, QStringLiteral("yıl sonu\nsayım"));

    // Rows other programs left inactive are neither listed nor reminded.
    exec(QStringLiteral("INSERT INTO gorevler (konu, tarih, saat, durum) VALUES ('Eski', ?, "
                        "'09:15', '0')"),
         {DateText::isoDate(Today)});
    // The row inserted with durum '0' is not counted among the four active tasks.
    EXPECT_EQ(tasks().active().size(), 4);
    // Only the active 09:15 task is reported, although the inactive row has the same day and time.
    EXPECT_EQ(subjects(tasks().due(at("09:15:00"), QStringLiteral("00:00"))),
              QStringList{"Bugün erken"});
}

TEST_F(TasksTest, EditSnoozeAndDeleteTouchOnlyTheirTask)
{
    const qint64 a = add("Tüp siparişi", Today, "14:30");
    const qint64 b = add("Su siparişi", Today, "14:30");
    // The subject is saved trimmed, and the day, time and note are all replaced.
    ASSERT_TRUE(tasks().update(a, {QStringLiteral(" Tüp siparişi ver "), Today.addDays(1),
                                   QTime(8, 5), QStringLiteral("Ayşe Hanım")}));
    std::optional<Task> t = tasks().task(a);
    EXPECT_EQ(t->konu, QStringLiteral("Tüp siparişi ver"));
    EXPECT_EQ(t->tarih, Today.addDays(1));
    // A QTime of 8:05 is stored as the text "08:05".
    EXPECT_EQ(t->saat, QStringLiteral("08:05"));
    EXPECT_EQ(t->aciklama, QStringLiteral("Ayşe Hanım"));

    // "Yeni Anımsatma" with 16:00: the same day, the new time.
    tasks().snooze(b, QTime(16, 0, 42));
    // The seconds are dropped: 16:00:42 is stored as "16:00", and the day stays Today.
    EXPECT_EQ(tasks().task(b)->saat, QStringLiteral("16:00"));
    EXPECT_EQ(tasks().task(b)->tarih, Today);

    // A finished task is no longer found by task(), while the other task with the same time is
    // untouched.
    tasks().finish(b);
    EXPECT_FALSE(tasks().task(b).has_value());
    EXPECT_TRUE(tasks().task(a).has_value());
    // The second remove finds no row and returns false.
    EXPECT_TRUE(tasks().remove(a));
    EXPECT_FALSE(tasks().remove(a));
    // COUNT(*) counts inactive rows too, so 0 shows that finishing b left no row behind either.
    EXPECT_EQ(count(), 0);
}

// The reminder's checks over a standing clock. Each step sets the clock, checks, expects what
// is reported and may then act as "Anımsat" would on the first task reported.
TEST_F(TasksTest, ReminderChecksReportWhatFellDueSinceTheLastCheck)
{
    // One check of the reminder: the moment the clock is set to, the subjects expected in order,
    // and optionally a snooze time or a finish for the first task reported.
    struct Step
    {
        QDateTime now;
        QStringList expected;
        std::optional<QTime> snoozeTo = std::nullopt;
        bool finish = false;
    };
    // In "snoozed to 16:00", the 14:30 task is reported at 14:30:10 and moved to 16:00. The
    // 15:59:50 check then reports only 14:45, which fell due since 14:30:10, and 16:00:05 reports
    // 14:30 again. A snooze to 10:00 lies before the last check, so that task is not reported
    // again that day.
    const struct
    {
        const char *name;
        std::vector<Step> steps;
    } cases[] = {
        {"due in its minute, gone the minute after",
         {{at("14:29:50"), {"earlier"}},
          {at("14:30:00"), {"14:30"}},
          {at("14:30:59"), {"14:30"}}, // closed without an answer: asked again
          {at("14:31:00"), {}}}},
        {"the last second of its minute", {{at("14:30:59"), {"earlier", "14:30"}}}},
        {"earlier today while the program was closed: at the first check",
         {{at("14:40:10"), {"earlier", "14:30"}}, {at("14:40:25"), {}}}},
        {"while the check was stopped: at the next check",
         {{at("14:00:00"), {"earlier"}},
          {at("14:29:45"), {}},
          {at("14:55:00"), {"14:30", "14:45"}}}},
        {"yesterday's tasks are never reminded today",
         {{at("00:00:05"), {}},
          {at("09:00:00"), {"earlier"}},
          {at("23:59:59"), {"14:30", "14:45"}}}},
        {"a new day starts at midnight",
         {{at("23:59:50", -1), {"yesterday", "yesterday"}},
          {at("16:00:00"), {"earlier", "14:30", "14:45"}},
          {at("00:00:10", 1), {"tomorrow"}}}},
        {"snoozed to a time already past: not again",
         {{at("14:20:00"), {"earlier"}},
          {at("14:30:10"), {"14:30"}, QTime(10, 0)},
          {at("14:30:25"), {}},
          {at("16:00:00"), {"14:45"}}}},
        {"snoozed to 16:00: reminded at 16:00",
         {{at("14:20:00"), {"earlier"}},
          {at("14:30:10"), {"14:30"}, QTime(16, 0)},
          {at("15:59:50"), {"14:45"}},
          {at("16:00:05"), {"14:30"}}}},
        {"finished: never again",
         {{at("14:20:00"), {"earlier"}},
          {at("14:30:10"), {"14:30"}, std::nullopt, true},
          {at("14:30:25"), {}}}},
    };
    // Each case starts from the same six tasks and a new TaskReminder, so no last-check moment
    // carries over from the case before.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("DELETE FROM gorevler"));
        add("earlier", Today, "09:00");
        add("14:30", Today, "14:30");
        add("14:45", Today, "14:45");
        // The two tasks of the day before share one subject. In "a new day starts at midnight"
        // both are reported at 23:59:50 of that day: 14:30 as earlier that day and 23:59 as due in
        // its minute.
        add("yesterday", Today.addDays(-1), "23:59");
        add("yesterday", Today.addDays(-1), "14:30");
        // Falls due only at 00:00 of the next day, as the last step of the midnight case shows.
        add("tomorrow", Today.addDays(1), "00:00");
        // Built after the tasks exist, on the same database connection the fixture uses.
        TaskReminder reminder(dm.db());
        QList<Task> signalled;
        // Keeps the last list emitted, so a step where nothing is due finds it empty after the
        // clear below.
        QObject::connect(&reminder, &TaskReminder::due,
                         [&](const QList<Task> &due) { signalled = due; });
        for (const Step &s : c.steps) {
            SCOPED_TRACE(s.now.toString(Qt::ISODate).toStdString());
            // Moves the standing clock; check reads this moment, not the real time.
            Clock::setFixed(s.now);
            signalled.clear();
            const QList<Task> found = reminder.check();
            EXPECT_EQ(subjects(found), s.expected);
            EXPECT_EQ(subjects(signalled), s.expected); // no signal when nothing is due
            // Acts on the first task reported, as answering the reminder would.
            if (!found.isEmpty() && s.snoozeTo)
                tasks().snooze(found.first().siraNo, *s.snoozeTo);
            if (!found.isEmpty() && s.finish)
                tasks().finish(found.first().siraNo);
        }
    }
}

// Staff tests over the same fresh database; staff() builds a new Personnel for each call.
class PersonnelTest : public DbTest
{
protected:
    Personnel staff() const { return Personnel(dm.db()); }

    // Address, phones and insurance number are fixed. Salary and dates are given as typed and are
    // empty unless passed.
    Personnel::Entry entry(const char *name, const char *maas = "", const char *start = "",
                           const char *birth = "")
    {
        Personnel::Entry e;
        e.adiSoyadi = QString::fromUtf8(name);
        e.adres = QStringLiteral("Atatürk Cad. No: 5");
        e.telefon = QStringLiteral("02125550000");
        e.cepTel = QStringLiteral("05321234567");
        e.maas = QString::fromUtf8(maas);
        e.iseBaslama = QString::fromUtf8(start);
        e.sigortaNo = QStringLiteral("1234567890123");
        e.dogumTarihi = QString::fromUtf8(birth);
        return e;
    }
    // Member names in the order list returns them.
    QStringList names()
    {
        QStringList out;
        for (const Personnel::Member &m : staff().list())
            out << m.adiSoyadi;
        return out;
    }
};

TEST_F(PersonnelTest, SavedWithAmountAndDatesAndListedByName)
{
    const Personnel::SaveResult r =
        staff().save(0, entry("ÇETİN ÖZ", "17.500,25", "01.03.2024", "09.11.1990"));
    ASSERT_TRUE(r.saved) << r.message.toStdString();
    ASSERT_TRUE(staff().save(0, entry("CEMİL AK")).saved);
    ASSERT_TRUE(staff().save(0, entry("İSMAİL UZ")).saved);
    ASSERT_TRUE(staff().save(0, entry("ışık ay")).saved);
    // Turkish order with case folded Turkish-wise: CEMİL before ÇETİN, and "ışık" with its dotless
    // ı before İSMAİL.
    EXPECT_EQ(names(), (QStringList{"CEMİL AK", "ÇETİN ÖZ", "ışık ay", "İSMAİL UZ"}));

    const QSqlRecord row =
        rows(QStringLiteral("SELECT * FROM teslim_eden WHERE personel_no = ?"), {r.personelNo})
            .first();
    // Stored as the amount 17500.25, and the dates as ISO text.
    EXPECT_DOUBLE_EQ(row.value(QStringLiteral("maas")).toDouble(), 17500.25);
    EXPECT_EQ(row.value(QStringLiteral("ise_baslama")).toString(), QStringLiteral("2024-03-01"));
    EXPECT_EQ(row.value(QStringLiteral("dogum_tarihi")).toString(), QStringLiteral("1990-11-09"));

    // An edit keeps its number; emptied dates are no dates.
    Personnel::Entry e = Personnel::entryOf(*staff().member(r.personelNo));
    EXPECT_EQ(e.maas, QStringLiteral("17.500,25"));
    EXPECT_EQ(e.iseBaslama, QStringLiteral("01.03.2024"));
    e.adres = QStringLiteral("Yeni adres");
    e.dogumTarihi.clear();
    // Saving with an existing number edits that member in place.
    ASSERT_TRUE(staff().save(r.personelNo, e).saved);
    const Personnel::Member m = *staff().member(r.personelNo);
    EXPECT_EQ(m.adres, QStringLiteral("Yeni adres"));
    EXPECT_FALSE(m.dogumTarihi.isValid());
    // The amount survives the round trip through typed text and back.
    EXPECT_EQ(m.maas, Money::parse(QStringLiteral("17500,25")));
    // Still four members, so the edit added no row.
    EXPECT_EQ(staff().list().size(), 4);
}

TEST_F(PersonnelTest, BadSalaryOrDateRefusedWithNothingWritten)
{
    const struct
    {
        const char *name;
        Personnel::Entry entry;
        // The field the refusal names, for pointing the user at it.
        Personnel::Field field;
    } cases[] = {
        {"salary no amount", entry("A", "on bin"), Personnel::Field::Maas},
        {"salary beyond the limit", entry("A", "1.000.000.000"), Personnel::Field::Maas},
        {"start no day", entry("A", "", "31.02.2024"), Personnel::Field::IseBaslama},
        {"birth not a date form", entry("A", "", "", "1990"), Personnel::Field::DogumTarihi},
    };
    const qint64 kept = staff().save(0, entry("KALAN", "100")).personelNo;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Personnel::SaveResult r = staff().save(0, c.entry);
        EXPECT_FALSE(r.saved);
        EXPECT_EQ(r.field, c.field);
        EXPECT_FALSE(r.message.isEmpty());
        // The same bad entry is also refused as an edit of an existing member.
        r = staff().save(kept, c.entry);
        EXPECT_FALSE(r.saved);
    }
    // No refused save added a member, and none changed the kept one's salary.
    EXPECT_EQ(names(), QStringList{"KALAN"});
    EXPECT_EQ(staff().member(kept)->maas, Money::lira(100));
}

TEST_F(PersonnelTest, DeleteRemovesOnlyThatMember)
{
    const qint64 a = staff().save(0, entry("AHMET")).personelNo;
    const qint64 b = staff().save(0, entry("BURAK")).personelNo;
    const qint64 c = staff().save(0, entry("CAN")).personelNo;
    // The second remove finds nothing and returns false.
    EXPECT_TRUE(staff().remove(b));
    EXPECT_FALSE(staff().remove(b));
    EXPECT_EQ(names(), (QStringList{"AHMET", "CAN"}));
    EXPECT_TRUE(staff().member(a) && staff().member(c));
}
