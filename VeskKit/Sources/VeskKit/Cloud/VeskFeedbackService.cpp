/*
 * Works out where the feedback service lives and builds the address of its web page, describing
 * the running application and system. resolvedBaseURL picks the first non-blank of the override,
 * the environment and the user default. webFeedbackURL joins that base with a language path and a
 * query it percent-encodes by hand. openInBrowser hands that result to the opener only after
 * isWebAddress accepts it. Nothing is kept between calls.
 */
#include "VeskKit/Cloud/VeskFeedbackService.h"

#include "VeskKit/Localization/VeskCharacters.h"
#include "VeskKit/Localization/VeskUserDefaults.h"

#include <QSysInfo>

#include <cerrno>

namespace {

// Trimmed; nothing when blank. Slashes are stripped only afterwards, so a
// value of slashes alone still counts as given.
std::optional<QString> candidate(const std::optional<QString> &value)
{
    // An absent value stays absent, so the caller moves on to the next source.
    if (!value)
        return std::nullopt;
    const QString trimmed = value->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

QString withoutOuterSlashes(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == u'/')
        ++start;
    while (end > start && text.at(end - 1) == u'/')
        --end;
    return text.mid(start, end - start);
}

QString infoText(const VeskBundle &bundle, const char *key)
{
    const QVariant value = bundle.object(QString::fromLatin1(key));
    // A missing key or a value of any other type gives an empty text, which makes the caller try
    // the next name.
    if (value.typeId() != QMetaType::QString)
        return {};
    return value.toString().trimmed();
}

// Everything outside the unreserved set and the few delimiters a query value
// may carry is escaped. "&", "=", "+" and "#" are escaped too, so no value can
// end its item early or be read as a space.
QByteArray encodedQueryValue(const QString &value)
{
    // The second argument lists the characters left unescaped. For example, "a b&c" becomes
    // "a%20b%26c".
    return QUrl::toPercentEncoding(value, QByteArrayLiteral("!$'()*,;:@/?"));
}

} // namespace

namespace VeskFeedbackService {

QString resolvedBaseURL(const std::optional<QString> &override)
{
    std::optional<QString> environment;
    // A variable that is set but blank is still collected here; candidate then passes it over.
    if (qEnvironmentVariableIsSet("QUARNELL_FEEDBACK_BASE_URL"))
        environment = qEnvironmentVariable("QUARNELL_FEEDBACK_BASE_URL");
    // The order sets the priority. The first non-blank source wins even if it will not parse, and
    // later sources are not tried as a fallback.
    for (const std::optional<QString> &source :
         {override, environment, VeskUserDefaults::string(baseURLDefaultsKey)}) {
        if (const std::optional<QString> value = candidate(source))
            return withoutOuterSlashes(*value);
    }
    return defaultBaseURL;
}

QString normalizedAppSlug(const QString &name)
{
    // Lowering first means case does not change the slug. toUcs4 gives whole code points, so a
    // character outside the BMP is judged once, not as two surrogate halves.
    const QString lowered = name.toLower();
    QString slug;
    slug.reserve(lowered.size());
    for (const char32_t scalar : lowered.toUcs4()) {
        if (VeskCharacters::isLetterOrDigit(scalar))
            slug.append(QStringView(QChar::fromUcs4(scalar)));
    }
    return slug;
}

QString resolvedCurrentAppName(const VeskBundle &bundle, const QString &fallback)
{
    // The last source is the process's short invocation name, as the C library provides it.
    for (const QString &name : {infoText(bundle, "CFBundleDisplayName"), infoText(bundle, "CFBundleName"),
                                QString::fromLocal8Bit(program_invocation_short_name).trimmed()}) {
        if (!name.isEmpty())
            return name;
    }
    return fallback;
}

QString currentOSDescription()
{
    // The system by the name its release file gives it, as the log names it
    // at every launch: the kernel's version tells the page little of what
    // the user runs.
    return QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::currentCpuArchitecture() + u')';
}

std::optional<QUrl> webFeedbackURL(const QString &appName, const VeskAppVersion &version, VeskFeedbackKind kind,
                                   VeskLanguage language, const std::optional<QString> &baseURL)
{
    // A language whose raw value is "de" would get "/de/feedback". The base has no trailing slash,
    // so the joined address carries exactly one "/" here.
    const QString path = language == VeskLanguage::tr
                             ? QStringLiteral("/tr/geri-bildirim")
                             : u'/' + language.rawValue() + QStringLiteral("/feedback");
    // StrictMode makes a malformed base fail the validity check rather than be silently repaired.
    QUrl url(resolvedBaseURL(baseURL) + path, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;

    // The query keeps this order. type, source and os are always present; app and version are
    // added only when non-empty.
    QList<std::pair<QString, QString>> items = {
        {QStringLiteral("type"), rawValue(kind)},
        {QStringLiteral("source"), QStringLiteral("desktop_app")},
        {QStringLiteral("os"), currentOSDescription()},
    };
    const QString slug = normalizedAppSlug(appName);
    if (!slug.isEmpty())
        items.append({QStringLiteral("app"), slug});
    if (!version.shortVersion.isEmpty())
        items.append({QStringLiteral("version"), version.shortVersion});

    QByteArray query;
    // Each name and value is encoded on its own. An os of "Debian (x86_64)" becomes
    // "os=Debian%20(x86_64)", because parentheses are in the list left unescaped.
    for (const auto &[name, value] : items) {
        if (!query.isEmpty())
            query += '&';
        query += encodedQueryValue(name) + '=' + encodedQueryValue(value);
    }
    // After percent-encoding the query is plain ASCII, so reading it as Latin-1 loses nothing.
    // Validity is checked again because the query could still be refused.
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

bool isWebAddress(const QUrl &url)
{
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https";
}

void openInBrowser(const QString &appName, const VeskAppVersion &version, VeskFeedbackKind kind,
                   VeskLanguage language, const std::optional<QString> &baseURL,
                   const std::shared_ptr<VeskUrlOpener> &opener)
{
    const std::optional<QUrl> url = webFeedbackURL(appName, version, kind, language, baseURL);
    // A null opener, an address that does not parse or a non-web address all end the call
    // silently. The opener's boolean result is not looked at.
    if (!url || !isWebAddress(*url) || !opener)
        return;
    opener->openUrl(*url);
}

} // namespace VeskFeedbackService
