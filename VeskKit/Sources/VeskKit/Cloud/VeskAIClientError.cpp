/*
 * Builds the chat client's errors through one factory per case, all going through the private
 * constructor, and words them only when asked. Each factory fills just the fields its case uses
 * and leaves code at 0 and message and domain empty otherwise, so the defaulted operator== treats
 * two errors of a field-less case as equal. The argument-free errorDescription reads the current
 * language at call time. The overload switches on the case: HTTP and platform errors are built
 * from the stored text, and every other case from two fixed wordings handed to veskText with the
 * language.
 */
#include "VeskKit/Cloud/VeskAIClientError.h"

#include "VeskKit/Localization/VeskText.h"
#include "VeskKit/Utilities/VeskReplyLimits.h"

VeskAIClientError::VeskAIClientError(Case errorCase, int code, const QString &message, const QString &domain)
    : m_case(errorCase)
    , m_code(code)
    , m_message(message)
    , m_domain(domain)
{
}

VeskAIClientError VeskAIClientError::httpError(int statusCode, const QString &message)
{
    // The status goes into m_code. The domain stays empty because only platform errors carry one.
    return VeskAIClientError(Case::httpError, statusCode, message, {});
}

VeskAIClientError VeskAIClientError::invalidEndpoint()
{
    return VeskAIClientError(Case::invalidEndpoint, 0, {}, {});
}

VeskAIClientError VeskAIClientError::insecureEndpoint()
{
    return VeskAIClientError(Case::insecureEndpoint, 0, {}, {});
}

VeskAIClientError VeskAIClientError::missingAPIKey()
{
    return VeskAIClientError(Case::missingAPIKey, 0, {}, {});
}

VeskAIClientError VeskAIClientError::unusableAPIKey()
{
    return VeskAIClientError(Case::unusableAPIKey, 0, {}, {});
}

VeskAIClientError VeskAIClientError::emptyResponse()
{
    return VeskAIClientError(Case::emptyResponse, 0, {}, {});
}

VeskAIClientError VeskAIClientError::timedOut(int milliseconds)
{
    // The limit is kept in m_code, the same field that holds a status or a platform code in the
    // other cases.
    return VeskAIClientError(Case::timedOut, milliseconds, {}, {});
}

VeskAIClientError VeskAIClientError::replyTooLarge()
{
    return VeskAIClientError(Case::replyTooLarge, 0, {}, {});
}

VeskAIClientError VeskAIClientError::platformError(const QString &domain, int code, const QString &message)
{
    // The parameters come in the order domain, code, message, but the constructor takes them as
    // code, message, domain.
    return VeskAIClientError(Case::platformError, code, message, domain);
}

QString VeskAIClientError::errorDescription() const
{
    // The language is looked up on each call, so a stored error is worded in whatever language is
    // current when it is shown.
    return errorDescription(VeskLanguage::current());
}

QString VeskAIClientError::errorDescription(VeskLanguage language) const
{
    switch (m_case) {
    case Case::httpError:
        // The status and the server's text are never translated: status 429 with message "rate
        // limited" gives "HTTP 429: rate limited", and an empty message leaves "HTTP 429: ".
        return QStringLiteral("HTTP ") + QString::number(m_code) + QStringLiteral(": ") + m_message;
    case Case::invalidEndpoint:
        return veskText(QStringLiteral("Invalid AI endpoint URL."), QStringLiteral("Geçersiz AI uç noktası adresi."),
                        language);
    case Case::insecureEndpoint:
        return veskText(QStringLiteral("A key is sent only over https: the AI endpoint must begin with https:// "
                                       "unless it is on this computer."),
                        QStringLiteral("Anahtar yalnızca https üzerinden gönderilir: AI uç noktası bu bilgisayarda "
                                       "değilse https:// ile başlamalıdır."),
                        language);
    case Case::missingAPIKey:
        return veskText(QStringLiteral("API key or Quarnell credit token is required for this provider."),
                        QStringLiteral("Bu sağlayıcı için API anahtarı veya Quarnell kredi jetonu gereklidir."),
                        language);
    case Case::unusableAPIKey:
        return veskText(QStringLiteral("The API key or Quarnell credit token is unusable: it holds a line break or "
                                       "another control character."),
                        QStringLiteral("API anahtarı veya Quarnell kredi jetonu kullanılamaz: satır sonu ya da başka "
                                       "bir denetim karakteri içeriyor."),
                        language);
    case Case::emptyResponse:
        return veskText(QStringLiteral("Provider returned an empty response."),
                        QStringLiteral("Sağlayıcı boş yanıt döndürdü."), language);
    case Case::timedOut: {
        // Dividing by 1000.0 keeps fractions: the default 90000 ms reads "90", and 1500 ms reads
        // "1.5".
        const QString seconds = QString::number(m_code / 1000.0);
        return veskText(QStringLiteral("The provider gave no complete answer within ") + seconds +
                            QStringLiteral(" seconds."),
                        QStringLiteral("Sağlayıcı ") + seconds + QStringLiteral(" saniye içinde tam bir yanıt vermedi."),
                        language);
    }
    case Case::replyTooLarge: {
        // Integer division gives whole mebibytes, rounded down, so a limit of exactly 1048576
        // bytes reads "1".
        const QString mebibytes = QString::number(veskMaxReplyBytes / 1048576);
        return veskText(QStringLiteral("The provider's answer is larger than ") + mebibytes + QStringLiteral(" MiB."),
                        QStringLiteral("Sağlayıcının yanıtı ") + mebibytes + QStringLiteral(" MiB'tan büyük."),
                        language);
    }
    case Case::platformError:
        // The platform's message passes through unchanged, whatever the language.
        return m_message;
    }
    // Reached only when m_case holds none of the listed enumerators, which no factory produces;
    // the result is then an empty text.
    return {};
}
