#pragma once

#include <QLocale>
#include <QString>
#include <QTime>

// A time of day as the locale writes it on a clock: its short form, hours and
// minutes only. The short form of some locales (C, which a system without a
// configured language runs in) carries the seconds as well; they are left out.
QString veskHoursAndMinutes(const QLocale &locale, QTime time);
