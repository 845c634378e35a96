#include "api.h"

#include "common/json_decode.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>

namespace quorvel::panel {

namespace {
// The type names our error values print in their text forms (see quorvelFriendlyError).
constexpr auto kTlsName = "handshakeexception";
constexpr auto kSocketName = "socketexception";
constexpr auto kPathExistsName = "pathexistsexception";
constexpr auto kFileSystemName = "filesystemexception";
constexpr auto kClientName = "httpclienterror";
constexpr auto kValidateName = "requestoptions.validatestatus";

std::optional<QString> text(const Json *value)
{
    if (!value || !value->is_string())
        return std::nullopt;
    return QString::fromStdString(value->get<std::string>());
}

bool isObject(const Json &value)
{
    return value.is_object();
}
} // namespace

QuorvelServiceError::QuorvelServiceError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

QString HttpClientError::message() const
{
    switch (cause) {
    case Cause::socket:
        return QStringLiteral("SocketException: ") + causeMessage;
    case Cause::tls:
        return QStringLiteral("HandshakeException: certificate verify failed");
    case Cause::none:
        break;
    }
    switch (kind) {
    case Kind::connectTimeout:
        return QStringLiteral("HttpClientError: connection timeout");
    case Kind::sendTimeout:
        return QStringLiteral("HttpClientError: send timeout");
    case Kind::receiveTimeout:
        return QStringLiteral("HttpClientError: receive timeout");
    case Kind::badResponse:
        return QStringLiteral("HttpClientError: bad response: the request has a status code of %1").arg(status);
    case Kind::cancelled:
        return QStringLiteral("HttpClientError: request cancelled");
    case Kind::connectionError:
        return QStringLiteral("HttpClientError: connection error");
    case Kind::tooLarge:
        return QStringLiteral("HttpClientError: response too large");
    case Kind::unknown:
        break;
    }
    return QStringLiteral("HttpClientError: unknown error");
}

const Json *field(const Json &object, const char *key)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::optional<QString> _firstString(const QList<const Json *> &values)
{
    for (const Json *value : values) {
        if (const auto s = text(value); s && !s->trimmed().isEmpty())
            return s->trimmed();
    }
    return std::nullopt;
}

QString _message(const Json &body, const QString &fallback)
{
    if (const auto top = _firstString({field(body, "message"), field(body, "msg"), field(body, "error")}))
        return *top;
    if (const Json *data = field(body, "data"); data && isObject(*data)) {
        if (const auto inner = _firstString({field(*data, "message"), field(*data, "msg"), field(*data, "error")}))
            return *inner;
    }
    return fallback;
}

Json _responseMap(std::optional<Json> body)
{
    if (!body || body->is_null())
        throw QuorvelServiceError(texts::emptyReply);
    const auto status = text(field(*body, "status"));
    const Json *success = field(*body, "success");
    if ((status && status->compare(QLatin1String("fail"), Qt::CaseInsensitive) == 0)
        || (success && success->is_boolean() && !success->get<bool>()))
        throw QuorvelServiceError(_message(*body, texts::requestFailed));
    return std::move(*body);
}

Json _dataMap(const Json &body)
{
    if (const Json *data = field(body, "data"); data && data->is_object())
        return *data;
    return body;
}

std::optional<qint64> _readInt(const Json *value)
{
    if (!value)
        return std::nullopt;
    if (value->is_number_integer())
        return value->get<qint64>();
    if (value->is_number_float()) {
        const double d = value->get<double>();
        if (!std::isfinite(d))
            return std::nullopt;
        return static_cast<qint64>(std::trunc(d));
    }
    if (value->is_string()) {
        bool ok = false;
        const qint64 n = QString::fromStdString(value->get<std::string>()).trimmed().toLongLong(&ok, 10);
        return ok ? std::optional<qint64>(n) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<double> _readDouble(const Json *value)
{
    if (!value)
        return std::nullopt;
    if (value->is_number())
        return value->get<double>();
    if (value->is_string()) {
        bool ok = false;
        const double d = QString::fromStdString(value->get<std::string>()).trimmed().toDouble(&ok);
        return ok ? std::optional<double>(d) : std::nullopt;
    }
    return std::nullopt;
}

bool _readBool(const Json *value)
{
    if (!value)
        return false;
    if (value->is_boolean())
        return value->get<bool>();
    if (value->is_number())
        return value->get<double>() != 0;
    if (value->is_string()) {
        const QString s = QString::fromStdString(value->get<std::string>()).trimmed().toLower();
        return s == QLatin1String("1") || s == QLatin1String("true") || s == QLatin1String("yes");
    }
    return false;
}

std::optional<QDateTime> _readDateTime(const Json *value)
{
    if (const auto s = text(value); s && !s->trimmed().isEmpty()) {
        QDateTime parsed = QDateTime::fromString(s->trimmed(), Qt::ISODateWithMs);
        if (!parsed.isValid())
            parsed = QDateTime::fromString(s->trimmed(), Qt::ISODate);
        if (!parsed.isValid()) {
            const QDate date = QDate::fromString(s->trimmed(), Qt::ISODate);
            if (date.isValid())
                parsed = date.startOfDay();
        }
        if (parsed.isValid())
            return parsed.toLocalTime();
    }
    const auto n = _readInt(value);
    if (n && *n > 0) {
        const qint64 ms = *n <= 9'999'999'999LL ? *n * 1000 : *n;
        return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toLocalTime();
    }
    return std::nullopt;
}

QStringList _readStringList(const Json *value)
{
    if (!value)
        return {};
    Json parsed = *value;
    if (value->is_string()) {
        const QString trimmed = QString::fromStdString(value->get<std::string>()).trimmed();
        if (trimmed.isEmpty())
            return {};
        parsed = trimmed.toStdString();
        if (trimmed.startsWith(QLatin1Char('['))) {
            try {
                parsed = common::parseOutsideJson(trimmed.toStdString());
            } catch (const nlohmann::json::exception &) {
            }
        }
    }
    QStringList out;
    auto add = [&out](const QString &piece) {
        const QString t = piece.trimmed();
        if (!t.isEmpty() && !out.contains(t))
            out.append(t);
    };
    if (parsed.is_array()) {
        for (const Json &element : parsed)
            add(element.is_string() ? QString::fromStdString(element.get<std::string>())
                                    : QString::fromStdString(element.dump()));
    } else if (parsed.is_string()) {
        static const QRegularExpression separators(QStringLiteral("[,，/|]"));
        for (const QString &piece : QString::fromStdString(parsed.get<std::string>()).split(separators))
            add(piece);
    }
    return out;
}

QString _socketErrorMessage(const QString &message)
{
    if (message.contains(QLatin1String("Failed host lookup"))
        || message.contains(QLatin1String("No address associated with hostname")))
        return texts::lookup;
    return texts::network;
}

QString _dioErrorMessage(const HttpClientError &error)
{
    if (error.cause == HttpClientError::Cause::socket)
        return _socketErrorMessage(error.causeMessage);
    if (error.cause == HttpClientError::Cause::tls)
        return texts::tls;
    if (error.kind == HttpClientError::Kind::tooLarge)
        return texts::tooLarge;
    std::optional<Json> body;
    if (!error.body.isEmpty()) {
        try {
            body = common::parseOutsideJson(error.body.toStdString());
        } catch (const nlohmann::json::exception &) {
        }
    }
    if (error.kind == HttpClientError::Kind::badResponse) {
        const QString fallback = (error.status == 401 || error.status == 403) ? texts::rejected : texts::tryLater;
        if (body && body->is_object())
            return _message(*body, fallback);
        const QString plain = QString::fromUtf8(error.body).trimmed();
        const QString lower = plain.toLower();
        if (!plain.isEmpty() && !body && !lower.contains(QLatin1String(kValidateName))
            && !lower.contains(QLatin1String("response has a status code of")))
            return plain;
        return fallback;
    }
    const QString m = error.message();
    if (const QString friendly = quorvelFriendlyError(m); friendly != m)
        return friendly;
    if (m.contains(QLatin1String("Failed host lookup")) || m.contains(QLatin1String("No address associated with hostname")))
        return texts::lookup;
    if (error.kind == HttpClientError::Kind::connectTimeout || error.kind == HttpClientError::Kind::sendTimeout
        || error.kind == HttpClientError::Kind::receiveTimeout)
        return texts::timeout;
    if (body && body->is_object())
        return _message(*body, texts::requestFailed);
    return m;
}

bool _shouldSwitchApi(const HttpClientError &error)
{
    if (error.cause != HttpClientError::Cause::none)
        return true;
    switch (error.kind) {
    case HttpClientError::Kind::connectTimeout:
    case HttpClientError::Kind::sendTimeout:
    case HttpClientError::Kind::receiveTimeout:
    case HttpClientError::Kind::connectionError:
        return true;
    case HttpClientError::Kind::badResponse:
        return error.status == 404 || (error.status >= 500 && error.status <= 504 && error.status != 501);
    default:
        return false;
    }
}

QString quorvelFriendlyError(const QString &textForm)
{
    QString t = textForm;
    if (t.startsWith(QLatin1String("Exception: ")))
        t = t.mid(11);
    const QString l = t.toLower();
    auto any = [&l](std::initializer_list<const char *> fragments) {
        for (const char *f : fragments)
            if (l.contains(QString::fromUtf8(f)))
                return true;
        return false;
    };
    if (any({kTlsName, "connection terminated during handshake", "certificate", "tls"}))
        return texts::tls;
    if (any({"failed host lookup", "no address associated with hostname", "nodename nor servname provided"}))
        return texts::lookup;
    if (any({kSocketName, "connection refused", "network is unreachable", "connection reset", "connection closed",
             "connection terminated"}))
        return texts::network;
    if (any({"connection timeout", "receive timeout", "send timeout", "timed out"}))
        return texts::timeout;
    if (any({"response has a status code of", kValidateName, "bad response"}))
        return any({"status code of 401", "status code of 403"}) ? texts::rejected : texts::tryLater;
    if (any({kPathExistsName, kFileSystemName, "os error", "errno =", "cannot copy file", "cannot create",
             "access is denied", "permission denied", "being used by another process", "另一个程序正在使用此文件",
             "当文件已存在时", "无法创建该文件"}))
        return texts::fileFailed;
    if (l.startsWith(QLatin1String(kClientName)))
        return texts::tryLater;
    return t;
}

QString quorvelFriendlyError(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const QuorvelServiceError &e) {
        return quorvelFriendlyError(e.textForm());
    } catch (const HttpClientError &e) {
        return quorvelFriendlyError(e.textForm());
    } catch (const std::exception &e) {
        return quorvelFriendlyError(QString::fromUtf8(e.what()));
    } catch (...) {
        return texts::tryLater;
    }
}

} // namespace quorvel::panel
