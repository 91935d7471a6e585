#include "VeskKit/Cloud/VeskAIClient.h"
#include "helper_feedbackserver.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

namespace {

// One request as the chat server saw it.
struct SeenRequest {
    QByteArray method;
    QByteArray path;
    QMap<QByteArray, QByteArray> headers; // names lower-cased, values as sent
    // Exactly Content-Length bytes after the blank line; empty when the request declared no
    // length.
    QByteArray body;
};

// A chat server on 127.0.0.1 that answers every request with the reply it
// was given, or hangs up without one, and keeps what it was sent.
class LocalChatServer : public QObject
{
public:
    // Each accepted socket gets its own buffer, shared with its readyRead handler, because a
    // request can arrive over several reads; serve parses the whole buffer again each time and
    // does nothing until it is complete. The handlers use the socket as context, so they go with
    // it when it is deleted after disconnecting. A failed listen is recorded as a test failure and
    // returns from the constructor early.
    LocalChatServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                auto buffer = std::make_shared<QByteArray>();
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    buffer->append(socket->readAll());
                    serve(socket, *buffer);
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
    }

    // The default path is the one openAI's default endpoint uses; requestCarriesPromptsModelAndKey
    // passes another to show the client sends whatever path the config holds.
    QString url(const QString &path = QStringLiteral("/v1/chat/completions")) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }

    // Also clears an earlier hang-up, so the next request is answered again.
    void reply(int status, const QByteArray &body)
    {
        m_status = status;
        m_body = body;
        m_hangUp = false;
    }
    // Later requests are still recorded, then their connection is aborted without a reply.
    void hangUp() { m_hangUp = true; }

    const QList<SeenRequest> &requests() const { return m_requests; }
    QByteArray headers; // further header lines of every reply

private:
    // Parses only what these tests need: request line, header lines and a body of Content-Length
    // bytes. For "POST /x HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello", headerEnd points at the
    // blank line, the body starts four bytes later, and the request counts only once the buffer
    // holds headerEnd + 4 + 5 bytes; a shorter buffer returns and waits for the next read.
    void serve(QTcpSocket *socket, const QByteArray &buffer)
    {
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        SeenRequest request;
        // Splitting on '\n' leaves a trailing '\r' on each line; trimmed removes it from the
        // request line and the loop below chops it from header lines.
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
        request.method = requestLine.value(0);
        request.path = requestLine.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            QByteArray line = lines[i];
            if (line.endsWith('\r'))
                line.chop(1);
            const qsizetype colon = line.indexOf(':');
            // Skips lines without a colon or with an empty name before it.
            if (colon <= 0)
                continue;
            QByteArray value = line.mid(colon + 1);
            // Only the one space after the colon is dropped; the rest of the value stays as sent,
            // so tests can check trimming done by the client.
            if (value.startsWith(' '))
                value.remove(0, 1);
            // QMap::insert replaces, so a repeated header name keeps its last value.
            request.headers.insert(line.left(colon).toLower(), value);
        }
        // A missing or non-numeric Content-Length reads as 0, so such a request counts as soon as
        // its headers are in.
        const qsizetype length = request.headers.value("content-length").toLongLong();
        if (buffer.size() < headerEnd + 4 + length)
            return;
        request.body = buffer.mid(headerEnd + 4, length);
        m_requests.append(request);
        // The request is recorded before the abort, so tests can see it was sent even though the
        // client gets no answer.
        if (m_hangUp) {
            socket->abort();
            return;
        }
        // Every reply closes the connection and declares its length, so the client knows where the
        // body ends; the reason phrase is the same word for every status, and extra header lines
        // go before Content-Length.
        QByteArray answer = "HTTP/1.1 " + QByteArray::number(m_status) + " Status\r\n"
                            "Content-Type: application/json\r\n"
                            "Connection: close\r\n" + headers +
                            "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body;
        socket->write(answer);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QList<SeenRequest> m_requests;
    int m_status = 200;
    // The default body holds an answer in "response", so tests that never call reply get a
    // successful result.
    QByteArray m_body = R"({"response":"ok"})";
    bool m_hangUp = false;
};

// Runs one chat request to its end.
std::optional<VeskAIClient::Result> ask(const VeskAIConfig &config, const std::optional<QString> &apiKey,
                                        const QString &systemPrompt = QStringLiteral("You add numbers."),
                                        const QString &userPrompt = QStringLiteral("2+2?"),
                                        std::chrono::milliseconds timeout = VeskAIClient::requestTimeout)
{
    QNetworkAccessManager session;
    session.setProxy(QNetworkProxy::NoProxy); // a proxy from the environment must not see 127.0.0.1
    // Outlives the call, so the callback here is never dropped for a destroyed context.
    QObject context;
    std::optional<VeskAIClient::Result> result;
    VeskAIClient().complete(systemPrompt, userPrompt, config, apiKey, session, &context,
                            [&result](const VeskAIClient::Result &r) { result = r; }, timeout);
    (void)QTest::qWaitFor([&result] { return result.has_value(); }, 20'000);
    return result;
}

VeskAIConfig configFor(VeskAIProvider provider, const LocalChatServer &server)
{
    // Points the provider at the server's default path and leaves the model to the two-argument
    // constructor.
    return VeskAIConfig(provider, server.url());
}

} // namespace

// Registered so these types can serve as QTest data columns.
Q_DECLARE_METATYPE(VeskAIProvider)
Q_DECLARE_METATYPE(VeskAIClientError::Case)
Q_DECLARE_METATYPE(VeskAIClientError)
Q_DECLARE_METATYPE(std::optional<QString>)

class tst_VeskAIClient : public QObject
{
    Q_OBJECT

private slots:
    void providerFacts_data();
    void providerFacts();
    void providerRawValuesAreExact_data();
    void providerRawValuesAreExact();
    void configFillsOnlyMissingValues_data();
    void configFillsOnlyMissingValues();
    void storedConfigDecoding_data();
    void storedConfigDecoding();
    void configRoundTripsThroughJson();

    void requestCarriesPromptsModelAndKey_data();
    void requestCarriesPromptsModelAndKey();
    void unusableKeysAreRefusedBeforeSending_data();
    void unusableKeysAreRefusedBeforeSending();
    void badEndpointsAreRefusedBeforeSending_data();
    void badEndpointsAreRefusedBeforeSending();
    void answerIsReadFromTheReply_data();
    void answerIsReadFromTheReply();
    void failedStatusCarriesTheBodyStart_data();
    void failedStatusCarriesTheBodyStart();
    void failedTransfersPassThePlatformErrorOn_data();
    void failedTransfersPassThePlatformErrorOn();
    void errorDescriptions_data();
    void errorDescriptions();
    void completionNeverRunsInsideTheCall();
    void completionIsDroppedWithItsContext();
};

void tst_VeskAIClient::providerFacts_data()
{
    QTest::addColumn<VeskAIProvider>("provider");
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("turkish");
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("model");

    // Port -1 means the URL names no port and the scheme's default applies; the local provider's
    // endpoint is plain http with an explicit port.
    QTest::newRow("local") << VeskAIProvider::ollamaLocal << "ollamaLocal" << "Local Ollama (100% Offline)"
                           << QStringLiteral(u"Yerel Ollama (%100 Çevrimdışı)") << "http" << 11434 << "/api/chat"
                           << "llama3.2";
    QTest::newRow("openai") << VeskAIProvider::openAI << "openAI" << "OpenAI-Compatible (BYO Key)"
                            << QStringLiteral(u"OpenAI Uyumlu (Kendi Anahtarın)") << "https" << -1
                            << "/v1/chat/completions" << "gpt-4o-mini";
    QTest::newRow("credits") << VeskAIProvider::quarnellCredits << "quarnellCredits"
                             << "Quarnell Credits (" + veskAccountSiteHost + ")"
                             << "Quarnell Kredisi (" + veskAccountSiteHost + ")" << "https" << -1 << "/v1/ai/chat"
                             << "quarnell-doc-fast";
}

void tst_VeskAIClient::providerFacts()
{
    QFETCH(VeskAIProvider, provider);
    QFETCH(QString, raw);
    QFETCH(QString, english);
    QFETCH(QString, turkish);
    QFETCH(QString, scheme);
    QFETCH(int, port);
    QFETCH(QString, path);
    QFETCH(QString, model);

    QCOMPARE(rawValue(provider), raw);
    QCOMPARE(VeskAIProviderFromRaw(raw), std::optional<VeskAIProvider>(provider));
    QCOMPARE(displayName(provider, VeskLanguage::en), english);
    QCOMPARE(displayName(provider, VeskLanguage::tr), turkish);
    const QUrl endpoint(defaultEndpoint(provider));
    QVERIFY(endpoint.isValid());
    QCOMPARE(endpoint.scheme(), scheme);
    QCOMPARE(endpoint.port(), port);
    QCOMPARE(endpoint.path(), path);
    QVERIFY(!endpoint.host().isEmpty());
    if (provider == VeskAIProvider::ollamaLocal)
        QCOMPARE(endpoint.host(), QStringLiteral("127.0.0.1"));
    QCOMPARE(defaultModel(provider), model);
    // kVeskAIProviderAllCases must list the providers in the order of their enum values, so
    // indexing it by the underlying value returns the same provider.
    QCOMPARE(kVeskAIProviderAllCases[size_t(provider)], provider);
}

void tst_VeskAIClient::providerRawValuesAreExact_data()
{
    QTest::addColumn<QString>("raw");

    // Raw names match only exactly: no case folding, no trimming, no display names, and nothing
    // for an empty string.
    QTest::newRow("other case") << QStringLiteral("OpenAI");
    QTest::newRow("lower case") << QStringLiteral("ollamalocal");
    QTest::newRow("blank around") << QStringLiteral(" openAI");
    QTest::newRow("display name") << QStringLiteral("Local Ollama (100% Offline)");
    QTest::newRow("empty") << QString();
}

void tst_VeskAIClient::providerRawValuesAreExact()
{
    QFETCH(QString, raw);
    QCOMPARE(VeskAIProviderFromRaw(raw), std::nullopt);
    // The JSON decoder must follow the same rule as the text one.
    QCOMPARE(VeskAIProviderFromJson(QJsonValue(raw)), std::nullopt);
}

void tst_VeskAIClient::configFillsOnlyMissingValues_data()
{
    QTest::addColumn<VeskAIProvider>("provider");
    QTest::addColumn<std::optional<QString>>("endpoint");
    QTest::addColumn<std::optional<QString>>("model");
    QTest::addColumn<QString>("expectedEndpoint");
    QTest::addColumn<QString>("expectedModel");

    // nullopt means the provider's default is used; an empty string is a given value and is kept
    // as is, even though it is no usable endpoint or model.
    const std::optional<QString> none;
    QTest::newRow("openai with neither") << VeskAIProvider::openAI << none << none
                                         << "https://api.openai.com/v1/chat/completions" << "gpt-4o-mini";
    QTest::newRow("empty model stays empty") << VeskAIProvider::openAI << none << std::optional<QString>(QString())
                                             << defaultEndpoint(VeskAIProvider::openAI) << "";
    QTest::newRow("empty endpoint stays empty") << VeskAIProvider::ollamaLocal << std::optional<QString>(QString())
                                                << none << "" << "llama3.2";
    QTest::newRow("both given") << VeskAIProvider::quarnellCredits << std::optional<QString>("https://x.test/ai")
                                << std::optional<QString>("m1") << "https://x.test/ai" << "m1";
}

void tst_VeskAIClient::configFillsOnlyMissingValues()
{
    QFETCH(VeskAIProvider, provider);
    QFETCH(std::optional<QString>, endpoint);
    QFETCH(std::optional<QString>, model);
    QFETCH(QString, expectedEndpoint);
    QFETCH(QString, expectedModel);

    const VeskAIConfig config(provider, endpoint, model);
    QCOMPARE(config.provider, provider);
    QCOMPARE(config.endpointURL, expectedEndpoint);
    QCOMPARE(config.model, expectedModel);
}

void tst_VeskAIClient::storedConfigDecoding_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("decodes");

    // Decoding needs all three keys as strings and a provider that is an exact raw name; null or
    // numbers fail, extra keys are ignored, and the top level must be an object.
    QTest::newRow("all three") << QByteArray(R"({"provider":"openAI","endpointURL":"https://a.test/x","model":"m"})") << true;
    QTest::newRow("empty texts kept") << QByteArray(R"({"provider":"ollamaLocal","endpointURL":"","model":""})") << true;
    QTest::newRow("unknown key ignored") << QByteArray(R"({"provider":"openAI","endpointURL":"e","model":"m","x":1})") << true;
    QTest::newRow("no model") << QByteArray(R"({"provider":"openAI","endpointURL":"https://a.test/x"})") << false;
    QTest::newRow("no endpoint") << QByteArray(R"({"provider":"openAI","model":"m"})") << false;
    QTest::newRow("no provider") << QByteArray(R"({"endpointURL":"e","model":"m"})") << false;
    QTest::newRow("unknown provider") << QByteArray(R"({"provider":"claude","endpointURL":"e","model":"m"})") << false;
    QTest::newRow("provider not text") << QByteArray(R"({"provider":1,"endpointURL":"e","model":"m"})") << false;
    QTest::newRow("model null") << QByteArray(R"({"provider":"openAI","endpointURL":"e","model":null})") << false;
    QTest::newRow("endpoint a number") << QByteArray(R"({"provider":"openAI","endpointURL":5,"model":"m"})") << false;
    QTest::newRow("not an object") << QByteArray(R"(["openAI","e","m"])") << false;
    QTest::newRow("not json") << QByteArray("provider=openAI") << false;
}

void tst_VeskAIClient::storedConfigDecoding()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, decodes);

    const std::optional<VeskAIConfig> config = VeskAIConfig::fromJsonText(json);
    QCOMPARE(config.has_value(), decodes);
    if (decodes) {
        const QJsonObject object = QJsonDocument::fromJson(json).object();
        // On success each field equals the JSON text, empty strings included.
        QCOMPARE(rawValue(config->provider), object.value("provider").toString());
        QCOMPARE(config->endpointURL, object.value("endpointURL").toString());
        QCOMPARE(config->model, object.value("model").toString());
    }
}

void tst_VeskAIClient::configRoundTripsThroughJson()
{
    // The nullopt endpoint gets the default while the empty model is kept, so the round trip
    // covers a filled and an empty value.
    const VeskAIConfig config(VeskAIProvider::quarnellCredits, std::nullopt, QString());
    const QJsonObject object = config.toJson();
    // QJsonObject keeps its keys sorted, hence the alphabetical list.
    QCOMPARE(object.keys(), (QStringList{"endpointURL", "model", "provider"}));
    QCOMPARE(object.value("provider"), QJsonValue("quarnellCredits"));
    QCOMPARE(object.value("model"), QJsonValue(""));
    QCOMPARE(VeskAIConfig::fromJsonText(config.toJsonText()), std::optional<VeskAIConfig>(config));
}

void tst_VeskAIClient::requestCarriesPromptsModelAndKey_data()
{
    QTest::addColumn<VeskAIProvider>("provider");
    QTest::addColumn<std::optional<QString>>("apiKey");
    QTest::addColumn<QString>("systemPrompt");
    QTest::addColumn<QString>("userPrompt");
    QTest::addColumn<std::optional<QString>>("authorization");

    using Key = std::optional<QString>;
    const Key none;
    const VeskAIProvider openAI = VeskAIProvider::openAI, credits = VeskAIProvider::quarnellCredits;
    // The local provider sends no Authorization header whatever key it is given, and a blank key
    // does not stop it.
    QTest::newRow("local without key") << VeskAIProvider::ollamaLocal << none << "sys" << "user" << none;
    QTest::newRow("local ignores a key") << VeskAIProvider::ollamaLocal << Key("sk-local") << "sys" << "user" << none;
    QTest::newRow("local with blank key") << VeskAIProvider::ollamaLocal << Key("  ") << "s" << "u" << none;
    QTest::newRow("openai key") << openAI << Key("sk-test-1") << "sys" << "user" << Key("Bearer sk-test-1");
    // Blanks and CR LF at the ends are trimmed before "Bearer " is put in front: " sk-2\r\n"
    // becomes "Bearer sk-2".
    QTest::newRow("pasted key trimmed") << openAI << Key(" sk-2\r\n") << "s" << "u" << Key("Bearer sk-2");
    QTest::newRow("credit token") << credits << Key("qc_123") << "s" << "u" << Key("Bearer qc_123");
    QTest::newRow("empty prompts still sent") << openAI << Key("k") << "" << "" << Key("Bearer k");
    // Quotes, line breaks and non-ASCII text must reach the server unchanged through JSON
    // encoding.
    QTest::newRow("prompts with quotes and lines")
        << VeskAIProvider::ollamaLocal << none << "say \"hi\"\nthen stop" << QStringLiteral(u"çarp: 3×4 ✓") << none;
}

void tst_VeskAIClient::requestCarriesPromptsModelAndKey()
{
    QFETCH(VeskAIProvider, provider);
    QFETCH(std::optional<QString>, apiKey);
    QFETCH(QString, systemPrompt);
    QFETCH(QString, userPrompt);
    QFETCH(std::optional<QString>, authorization);

    LocalChatServer server;
    // Every row uses the same path and model, so both come from the config, not from the provider.
    const VeskAIConfig config(provider, server.url(QStringLiteral("/api/chat")), QStringLiteral("model-x"));
    const std::optional<VeskAIClient::Result> result = ask(config, apiKey, systemPrompt, userPrompt);
    QVERIFY(result.has_value());
    QVERIFY(result->ok());
    QCOMPARE(server.requests().size(), 1);

    const SeenRequest &request = server.requests().first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.path, QByteArray("/api/chat"));
    QCOMPARE(request.headers.value("content-type"), QByteArray("application/json"));
    // The header must be present only in rows that expect one, and then match as UTF-8 text.
    QCOMPARE(request.headers.contains("authorization"), authorization.has_value());
    if (authorization)
        QCOMPARE(QString::fromUtf8(request.headers.value("authorization")), *authorization);

    QJsonParseError error;
    const QJsonObject body = QJsonDocument::fromJson(request.body, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonArray expectedMessages{
        QJsonObject{{"role", "system"}, {"content", systemPrompt}},
        QJsonObject{{"role", "user"}, {"content", userPrompt}},
    };
    QCOMPARE(body.value("model"), QJsonValue("model-x"));
    QCOMPARE(body.value("messages"), QJsonValue(expectedMessages));
    // Only the local provider adds "stream": false; the others send exactly the model and the
    // messages, system before user.
    if (provider == VeskAIProvider::ollamaLocal) {
        QCOMPARE(body.keys(), (QStringList{"messages", "model", "stream"}));
        QCOMPARE(body.value("stream"), QJsonValue(false));
    } else {
        QCOMPARE(body.keys(), (QStringList{"messages", "model"}));
    }
}

void tst_VeskAIClient::unusableKeysAreRefusedBeforeSending_data()
{
    QTest::addColumn<VeskAIProvider>("provider");
    QTest::addColumn<std::optional<QString>>("apiKey");

    using Key = std::optional<QString>;
    // A missing, empty or blank key is refused before sending; the credits provider needs its
    // token just as openAI needs a key.
    QTest::newRow("openai without key") << VeskAIProvider::openAI << Key();
    QTest::newRow("openai empty key") << VeskAIProvider::openAI << Key(QString());
    QTest::newRow("openai key of blanks") << VeskAIProvider::openAI << Key(" \t\n ");
    QTest::newRow("credits without token") << VeskAIProvider::quarnellCredits << Key();
    // The line break sits inside the key, so trimming cannot remove it and the key is unusable
    // rather than missing.
    QTest::newRow("line break would add a header") << VeskAIProvider::openAI << Key("sk-1\r\nX-Injected: yes\n");
    QTest::newRow("zero character") << VeskAIProvider::openAI << Key(QStringLiteral("sk") + QChar(0));
}

void tst_VeskAIClient::unusableKeysAreRefusedBeforeSending()
{
    QFETCH(VeskAIProvider, provider);
    QFETCH(std::optional<QString>, apiKey);

    LocalChatServer server;
    const std::optional<VeskAIClient::Result> result = ask(configFor(provider, server), apiKey);
    QVERIFY(result.has_value());
    QVERIFY(!result->ok());
    // A key that holds more than blanks is unusable rather than missing.
    using enum VeskAIClientError::Case;
    // " \t\n " trims to nothing and gives missingAPIKey, while "sk-1\r\nX-Injected: yes\n" keeps
    // text after trimming and gives unusableAPIKey.
    QCOMPARE(result->error().errorCase(), apiKey && !apiKey->trimmed().isEmpty() ? unusableAPIKey : missingAPIKey);
    // In every row the server sees no request at all.
    QCOMPARE(server.requests().size(), 0);
}

void tst_VeskAIClient::badEndpointsAreRefusedBeforeSending_data()
{
    QTest::addColumn<VeskAIProvider>("provider");
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<std::optional<QString>>("apiKey");

    QTest::addColumn<VeskAIClientError::Case>("failure");

    const std::optional<QString> key("sk-1"), none;
    const auto invalid = VeskAIClientError::Case::invalidEndpoint, clear = VeskAIClientError::Case::insecureEndpoint;
    // File and ftp schemes, missing or spaced hosts and anything that is not an absolute URL are
    // all refused as invalidEndpoint.
    QTest::newRow("empty") << VeskAIProvider::openAI << "" << key << invalid;
    QTest::newRow("a bare word") << VeskAIProvider::openAI << "endpoint" << key << invalid;
    QTest::newRow("relative path") << VeskAIProvider::ollamaLocal << "/api/chat" << none << invalid;
    QTest::newRow("no host") << VeskAIProvider::openAI << "https://" << key << invalid;
    QTest::newRow("space in host") << VeskAIProvider::openAI << "https://exa mple.com/v1" << key << invalid;
    QTest::newRow("file scheme") << VeskAIProvider::openAI << "file:///etc/passwd" << key << invalid;
    QTest::newRow("ftp scheme") << VeskAIProvider::ollamaLocal << "ftp://127.0.0.1/chat" << none << invalid;
    // No key is given, yet the case is invalidEndpoint rather than missingAPIKey, so the endpoint
    // is checked first.
    QTest::newRow("checked before the key") << VeskAIProvider::openAI << "not a url" << none << invalid;
    QTest::newRow("key in clear") << VeskAIProvider::openAI << "http://127.0.0.1.invalid/v1" << key << clear;
}

void tst_VeskAIClient::badEndpointsAreRefusedBeforeSending()
{
    QFETCH(VeskAIProvider, provider);
    QFETCH(QString, endpoint);
    QFETCH(std::optional<QString>, apiKey);

    // No server runs: each row must fail before any connection is tried.
    const std::optional<VeskAIClient::Result> result = ask(VeskAIConfig(provider, endpoint), apiKey);
    QVERIFY(result.has_value());
    QVERIFY(!result->ok());
    QTEST(result->error().errorCase(), "failure");
}

void tst_VeskAIClient::answerIsReadFromTheReply_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("answer"); // when the reply holds one
    QTest::addColumn<VeskAIClientError::Case>("failure");

    // Used only by rows expecting emptyResponse; rows with an answer ignore the failure column.
    const auto none = VeskAIClientError::Case::emptyResponse;
    QTest::newRow("openai first choice") << 200
        << QByteArray(R"({"choices":[{"message":{"role":"assistant","content":"  Four.\n"}},{"message":{"content":"x"}}]})")
        << "Four." << none;
    QTest::newRow("local top-level message") << 200
        << QByteArray(R"({"model":"llama3.2","message":{"role":"assistant","content":"Dört"},"done":true})") << QStringLiteral(u"Dört") << none;
    QTest::newRow("only response") << 200 << QByteArray(R"({"response":"4"})") << "4" << none;
    // The lookup order is choices[0].message.content, then the top-level message.content, then
    // response, each counting only if it yields a string.
    QTest::newRow("empty choices fall to message") << 200
        << QByteArray(R"({"choices":[],"message":{"content":"from message"}})") << "from message" << none;
    QTest::newRow("choice without content falls through") << 200
        << QByteArray(R"({"choices":[{"message":{"content":null}}],"response":"from response"})") << "from response" << none;
    // A choices array holding any non-object, like the 7 here, is skipped whole even though its
    // first entry would give "a".
    QTest::newRow("choices not all objects") << 200
        << QByteArray(R"({"choices":[{"message":{"content":"a"}},7],"response":"r"})") << "r" << none;
    QTest::newRow("first choice wins over message") << 200
        << QByteArray(R"({"choices":[{"message":{"content":"choice"}}],"message":{"content":"message"},"response":"r"})")
        << "choice" << none;
    // A string of blanks is a success with an empty value, not emptyResponse.
    QTest::newRow("answer of blanks is empty") << 200 << QByteArray(R"({"response":" \n\t "})") << "" << none;
    QTest::newRow("any 2xx status") << 201 << QByteArray(R"({"response":"created"})") << "created" << none;
    // Neither a number in response nor a message that is a string counts, so the reply has no
    // answer and gives emptyResponse.
    QTest::newRow("answer of wrong type") << 200 << QByteArray(R"({"response":42,"message":"text"})") << QString() << none;
    QTest::newRow("empty object") << 200 << QByteArray("{}") << QString() << none;
    QTest::newRow("array instead of object") << 200 << QByteArray(R"([{"response":"x"}])") << QString() << none;
    // A body that is not JSON gives platformError from the parser rather than emptyResponse.
    QTest::newRow("not json") << 200 << QByteArray("Four.") << QString() << VeskAIClientError::Case::platformError;
    QTest::newRow("empty body") << 200 << QByteArray() << QString() << VeskAIClientError::Case::platformError;
    QTest::newRow("cut-off json") << 200 << QByteArray(R"({"response":"fo)") << QString()
                                  << VeskAIClientError::Case::platformError;
}

void tst_VeskAIClient::answerIsReadFromTheReply()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(QString, answer);
    QFETCH(VeskAIClientError::Case, failure);

    LocalChatServer server;
    server.reply(status, reply);
    const std::optional<VeskAIClient::Result> result = ask(configFor(VeskAIProvider::openAI, server), QString("sk"));
    QVERIFY(result.has_value());
    // The answer column tells "" (empty but not null: expect success) from QString() (null: expect
    // failure), so rows must keep that difference.
    if (!answer.isNull()) {
        QVERIFY2(result->ok(), qPrintable(result->ok() ? QString() : result->error().errorDescription(VeskLanguage::en)));
        QCOMPARE(result->value(), answer);
    } else {
        QVERIFY(!result->ok());
        QCOMPARE(result->error().errorCase(), failure);
        if (failure == VeskAIClientError::Case::platformError) {
            // Parse failures carry the parser's domain name and a non-empty message.
            QCOMPARE(result->error().domain(), QStringLiteral("QJsonParseError"));
            QVERIFY(!result->error().message().isEmpty());
        }
    }
}

void tst_VeskAIClient::failedStatusCarriesTheBodyStart_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("description");

    // A 1000-byte body is cut to its first 300 characters: "E" and 299 x.
    const QByteArray longBody = QByteArray("E") + QByteArray(999, 'x');
    QTest::newRow("500 with a long body") << 500 << longBody
                                          << QString("HTTP 500: E" + QString(299, QLatin1Char('x')));
    QTest::newRow("short body whole") << 404 << QByteArray("no such model") << "HTTP 404: no such model";
    QTest::newRow("unauthorized") << 401 << QByteArray(R"({"error":"bad key"})") << R"(HTTP 401: {"error":"bad key"})";
    QTest::newRow("rate limited, empty body") << 429 << QByteArray() << "HTTP 429: ";
    QTest::newRow("bad request") << 400 << QByteArray("model required") << "HTTP 400: model required";
    QTest::newRow("teapot") << 418 << QByteArray("short and stout") << "HTTP 418: short and stout";
    QTest::newRow("unprocessable") << 422 << QByteArray("bad messages") << "HTTP 422: bad messages";
    // A body that is not valid UTF-8 adds nothing after "HTTP 502: ".
    QTest::newRow("body not utf-8") << 502 << QByteArray("\xff\xfe bad gateway") << "HTTP 502: ";
    // 300 characters as the reader sees them: e + combining accent is one.
    QByteArray accented;
    // 400 pairs of e and combining acute come in and 300 pairs, 600 UTF-16 units, remain, so the
    // cut counts characters as shown, not code units.
    for (int i = 0; i < 400; ++i)
        accented += "e\xcc\x81";
    QString expectedAccented = QStringLiteral("HTTP 503: ");
    for (int i = 0; i < 300; ++i)
        expectedAccented += QStringLiteral(u"e\u0301");
    QTest::newRow("combining marks count with their letter") << 503 << accented << expectedAccented;
    // Every reply names a second server, which must never be reached.
    QTest::newRow("307 to another origin") << 307 << QByteArray("moved") << "HTTP 307: moved";
}

void tst_VeskAIClient::failedStatusCarriesTheBodyStart()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, description);

    LocalChatServer server, elsewhere;
    server.reply(status, body);
    // Every reply in this test carries a Location naming the second server; the line ends in CR LF
    // as the reply layout in serve needs.
    server.headers = "Location: " + elsewhere.url().toUtf8() + "\r\n";
    const std::optional<VeskAIClient::Result> result = ask(configFor(VeskAIProvider::quarnellCredits, server), QString("t"));
    // Checked first, so a followed redirect fails the test whatever result came back.
    QCOMPARE(elsewhere.requests().size(), 0);
    QVERIFY(result.has_value());
    QVERIFY(!result->ok());
    // On a wrong case the message shows domain, code and message of the error that did come back.
    QVERIFY2(result->error().errorCase() == VeskAIClientError::Case::httpError,
             qPrintable(result->error().domain() + QString::number(result->error().code()) + result->error().message()));
    QCOMPARE(result->error().code(), status);
    QCOMPARE(result->error().errorDescription(VeskLanguage::en), description);
    // HTTP error text is the same in both languages.
    QCOMPARE(result->error().errorDescription(VeskLanguage::tr), description);
}

void tst_VeskAIClient::failedTransfersPassThePlatformErrorOn_data()
{
    QTest::addColumn<bool>("serverRuns");
    QTest::addColumn<QString>("description"); // "": the platform's own message

    QTest::newRow("server hangs up") << true << "";
    QTest::newRow("nobody listens") << false << "";
    // These rows use FeedbackServer with a 2 MiB body and no declared length; the texts name the
    // 1.5 s timeout passed below and a 1 MiB limit.
    QTest::newRow("2 MiB trickling past the deadline") << true << "The provider gave no complete answer within 1.5 seconds.";
    QTest::newRow("2 MiB of undeclared length, ended by the connection") << true << "The provider's answer is larger than 1 MiB.";
}

void tst_VeskAIClient::failedTransfersPassThePlatformErrorOn()
{
    QFETCH(bool, serverRuns);
    QFETCH(QString, description);

    QString endpoint;
    std::unique_ptr<LocalChatServer> server;
    FeedbackServer large;
    // Rows with a description use FeedbackServer and stop after comparing the text; the others go
    // on to check the platform error fields.
    if (!description.isEmpty()) {
        QVERIFY(large.listen());
        large.body = QByteArray(2 * 1024 * 1024, 'x');
        large.declareLength = false;
        // trickle is set only for the row whose text names seconds.
        large.trickle = description.contains(u"seconds");
        endpoint = large.baseURL() + "/api/chat";
    } else if (serverRuns) {
        server = std::make_unique<LocalChatServer>();
        // The server records the request and aborts, so the client sees a network error from
        // QNetworkReply.
        server->hangUp();
        endpoint = server->url();
    } else {
        // This server listens only to get a port and is destroyed at the end of the block, so the
        // endpoint names a port where nothing listens.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        endpoint = QStringLiteral("http://127.0.0.1:%1/api/chat").arg(closed.serverPort());
    }
    const std::optional<VeskAIClient::Result> result =
        ask(VeskAIConfig(VeskAIProvider::ollamaLocal, endpoint), {}, "s", "u", std::chrono::milliseconds(1500));
    QVERIFY(result.has_value());
    QVERIFY(!result->ok());
    QCOMPARE(result->error().errorDescription(VeskLanguage::en), description.isEmpty() ? result->error().message() : description);
    if (!description.isEmpty())
        return;
    QCOMPARE(result->error().errorCase(), VeskAIClientError::Case::platformError);
    QCOMPARE(result->error().domain(), QStringLiteral("QNetworkReply"));
    QVERIFY(result->error().code() != 0);
    // The platform message is used untranslated in Turkish as well.
    QCOMPARE(result->error().errorDescription(VeskLanguage::tr), result->error().message());
}

void tst_VeskAIClient::errorDescriptions_data()
{
    QTest::addColumn<VeskAIClientError>("error");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("turkish");

    // invalidEndpoint, missingAPIKey and emptyResponse have fixed texts in both languages;
    // httpError builds "HTTP <code>: <text>" and platformError passes its message on, neither
    // translated.
    QTest::newRow("invalid endpoint") << VeskAIClientError::invalidEndpoint() << "Invalid AI endpoint URL."
                                      << QStringLiteral(u"Geçersiz AI uç noktası adresi.");
    QTest::newRow("missing key") << VeskAIClientError::missingAPIKey()
                                 << "API key or Quarnell credit token is required for this provider."
                                 << QStringLiteral(u"Bu sağlayıcı için API anahtarı veya Quarnell kredi jetonu gereklidir.");
    QTest::newRow("empty response") << VeskAIClientError::emptyResponse() << "Provider returned an empty response."
                                    << QStringLiteral(u"Sağlayıcı boş yanıt döndürdü.");
    QTest::newRow("http error") << VeskAIClientError::httpError(418, "teapot") << "HTTP 418: teapot"
                                << "HTTP 418: teapot";
    QTest::newRow("platform error") << VeskAIClientError::platformError("QNetworkReply", 1, "Connection refused")
                                    << "Connection refused" << "Connection refused";
}

void tst_VeskAIClient::errorDescriptions()
{
    QFETCH(VeskAIClientError, error);
    QFETCH(QString, english);
    QFETCH(QString, turkish);

    QCOMPARE(error.errorDescription(VeskLanguage::en), english);
    QCOMPARE(error.errorDescription(VeskLanguage::tr), turkish);
}

void tst_VeskAIClient::completionNeverRunsInsideTheCall()
{
    QNetworkAccessManager session;
    bool called = false;
    // The empty endpoint fails its check before anything is sent, which is why the session needs
    // no proxy setting; a null context is accepted.
    VeskAIClient().complete("s", "u", VeskAIConfig(VeskAIProvider::openAI, QString()), QString("k"), session, nullptr,
                            [&called](const VeskAIClient::Result &) { called = true; });
    // Even a failure known inside complete must reach the callback later, through the event loop,
    // never before complete returns.
    QVERIFY(!called);
    QTRY_VERIFY(called);
}

void tst_VeskAIClient::completionIsDroppedWithItsContext()
{
    LocalChatServer server;
    QNetworkAccessManager session;
    session.setProxy(QNetworkProxy::NoProxy);
    auto context = std::make_unique<QObject>();
    // Starts true and becomes false only if the callback of the dropped context runs anyway.
    bool dropped = true;
    bool sentinel = false;
    const VeskAIConfig config = configFor(VeskAIProvider::ollamaLocal, server);
    VeskAIClient().complete("s", "u", config, {}, session, context.get(),
                            [&dropped](const VeskAIClient::Result &) { dropped = false; });
    // The context dies while its request is in flight; its callback must then never run.
    context.reset();
    // A second request on the same session finishes after the server has
    // answered both, by which time the first would have been reported.
    VeskAIClient().complete("s", "u", config, {}, session, nullptr,
                            [&sentinel](const VeskAIClient::Result &) { sentinel = true; });
    // Both requests reaching the server shows the first one was still sent; only its callback is
    // dropped.
    QTRY_VERIFY(sentinel && server.requests().size() == 2);
    // Extra time for a late callback of the first request to show up.
    QTest::qWait(100);
    QVERIFY(dropped);
}

QTEST_MAIN(tst_VeskAIClient)
#include "tst_veskaiclient.moc"
