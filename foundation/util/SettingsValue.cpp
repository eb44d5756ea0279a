/*
 * Turns stored settings values into int, bool or double, falling back to the caller's default for
 * what cannot be read. The int and bool conversions share ToInteger; the double conversion parses
 * for itself in order to keep the fraction. The reading functions look a key up and pass the
 * result on, so an absent key arrives as an invalid QVariant and ends as the default.
 */
#include "foundation/util/SettingsValue.h"

#include <QSettings>
#include <QVariant>

#include <cmath>
#include <limits>

namespace {

// The value as an integer when it is a boolean or a number; false when it is neither.
bool ToInteger(const QVariant& value, long long* pResult)
{
    if (!value.isValid() || value.isNull())
        return false;
    if (value.type() == QVariant::Bool) {
        *pResult = value.toBool() ? 1 : 0;
        return true;
    }
    // Going through text lets a stored number and the same number written as a string take one
    // path.
    const QString text = value.toString().trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        *pResult = 1;
        return true;
    }
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        *pResult = 0;
        return true;
    }
    bool bOk = false;
    // Whole numbers are tried before double, which holds integers exactly only up to 2^53.
    const long long nWhole = text.toLongLong(&bOk);
    if (bOk) {
        *pResult = nWhole;
        return true;
    }
    // Reached by text such as "2.0" or "1e3". The fraction is cut toward zero: "2.9" gives 2 and
    // "-2.9" gives -2.
    const double dValue = text.toDouble(&bOk);
    if (!bOk || std::isnan(dValue))
        return false;
    // Far beyond any int: keep the sign so that the boolean still reads true and the int falls to its
    // default.
    if (std::fabs(dValue) >= 1e18)
        *pResult = dValue > 0 ? std::numeric_limits<long long>::max() : std::numeric_limits<long long>::min();
    else
        *pResult = static_cast<long long>(std::trunc(dValue));
    return true;
}

} // namespace

int SettingsValueToInt(const QVariant& value, int nDefault)
{
    long long n = 0;
    // The range test must precede the cast: 3000000000 fits a long long but not an int, and gives
    // the default instead of a wrapped number.
    if (!ToInteger(value, &n) || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        return nDefault;
    return static_cast<int>(n);
}

bool SettingsValueToBool(const QVariant& value, bool bDefault)
{
    long long n = 0;
    if (!ToInteger(value, &n))
        return bDefault;
    return n != 0;
}

double SettingsValueToDouble(const QVariant& value, double dDefault)
{
    if (!value.isValid() || value.isNull())
        return dDefault;
    if (value.type() == QVariant::Bool)
        return value.toBool() ? 1.0 : 0.0;
    const QString text = value.toString().trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return 1.0;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return 0.0;
    bool bOk = false;
    const double dValue = text.toDouble(&bOk);
    return bOk && std::isfinite(dValue) ? dValue : dDefault;
}

int ReadSettingsInt(const QSettings& settings, const QString& key, int nDefault)
{
    return SettingsValueToInt(settings.value(key), nDefault);
}

bool ReadSettingsBool(const QSettings& settings, const QString& key, bool bDefault)
{
    return SettingsValueToBool(settings.value(key), bDefault);
}

double ReadSettingsDouble(const QSettings& settings, const QString& key, double dDefault)
{
    return SettingsValueToDouble(settings.value(key), dDefault);
}

int ReadSettingsInt(const QString& key, int nDefault)
{
    const QSettings settings(gSettingsOrganization, gSettingsApplication);
    return ReadSettingsInt(settings, key, nDefault);
}

bool ReadSettingsBool(const QString& key, bool bDefault)
{
    const QSettings settings(gSettingsOrganization, gSettingsApplication);
    return ReadSettingsBool(settings, key, bDefault);
}
