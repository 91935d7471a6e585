#include "VeskKit/Localization/VeskTimeOfDay.h"

#include <QRegularExpression>

QString veskHoursAndMinutes(const QLocale &locale, QTime time)
{
    // The seconds with the separator before them, and fractions after them.
    static const QRegularExpression seconds(QStringLiteral("[:.]\\s*s{1,2}(?:[.,]z{1,3})?"));
    QString format = locale.timeFormat(QLocale::ShortFormat);
    format.remove(seconds);
    return locale.toString(time, format);
}
