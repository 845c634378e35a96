#pragma once
// Readers of the provider panel's loosely typed replies and the user texts of
// failures. Every error text is built from an error's kind, never from a library
// message, because those carry the request URL (and with it the subscribe token).
#include "models/value_support.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>
#include <stdexcept>

namespace quorvel::panel {

using Json = models::Json;

/// An error of the service whose message is a user text. Its text form is
/// "Exception: <message>", which quorvelFriendlyError cuts off again.
class QuorvelServiceError : public std::runtime_error
{
public:
    explicit QuorvelServiceError(const QString &message);
    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] QString textForm() const { return QStringLiteral("Exception: ") + m_message; }

private:
    QString m_message;
};

/// A failed HTTP request of one of the service's clients.
struct HttpClientError : std::exception
{
    enum class Kind { connectTimeout, sendTimeout, receiveTimeout, badResponse, cancelled, connectionError, tooLarge, unknown };
    enum class Cause { none, socket, tls };

    Kind kind = Kind::unknown;
    Cause cause = Cause::none;
    /// The socket error's own message, made from its kind ("Failed host lookup", ...).
    QString causeMessage;
    int status = 0;
    QByteArray body;
    /// The base address the request was sent to (empty for absolute URLs).
    QString base;

    [[nodiscard]] QString message() const;
    [[nodiscard]] QString textForm() const { return QStringLiteral("HttpClientError: ") + message(); }
    [[nodiscard]] const char *what() const noexcept override { return "HttpClientError"; }
};

[[nodiscard]] std::optional<QString> _firstString(const QList<const Json *> &values);
[[nodiscard]] QString _message(const Json &body, const QString &fallback);
/// Throws QuorvelServiceError for no body or a body that says it failed.
[[nodiscard]] Json _responseMap(std::optional<Json> body);
[[nodiscard]] Json _dataMap(const Json &body);

[[nodiscard]] std::optional<qint64> _readInt(const Json *value);
[[nodiscard]] std::optional<double> _readDouble(const Json *value);
[[nodiscard]] bool _readBool(const Json *value);
[[nodiscard]] std::optional<QDateTime> _readDateTime(const Json *value);
[[nodiscard]] QStringList _readStringList(const Json *value);
/// A field of an object, or null when absent (so readers see "none").
[[nodiscard]] const Json *field(const Json &object, const char *key);

[[nodiscard]] QString _socketErrorMessage(const QString &message);
[[nodiscard]] QString _dioErrorMessage(const HttpClientError &error);
[[nodiscard]] bool _shouldSwitchApi(const HttpClientError &error);

/// The user text of any failure: an error's text form, or a caught exception.
[[nodiscard]] QString quorvelFriendlyError(const QString &textForm);
[[nodiscard]] QString quorvelFriendlyError(const std::exception_ptr &error);

namespace texts {
inline const QString emptyReply = QStringLiteral("服务器响应为空");
inline const QString requestFailed = QStringLiteral("请求失败");
inline const QString tryLater = QStringLiteral("请求失败，请稍后重试");
inline const QString rejected = QStringLiteral("请求被服务器拒绝，请稍后重试");
inline const QString tls = QStringLiteral("网络连接异常，请切换网络或稍后重试");
inline const QString lookup = QStringLiteral("暂时无法连接服务器，请检查网络或稍后重试");
inline const QString network = QStringLiteral("网络连接异常，请检查网络后重试");
inline const QString timeout = QStringLiteral("请求超时，请检查网络后重试");
inline const QString tooLarge = QStringLiteral("服务器响应过大，请稍后重试");
inline const QString noRoute = QStringLiteral("暂时无法获取服务器线路，请稍后重试");
inline const QString fileFailed =
    QStringLiteral("配置文件更新失败，请重试；如果仍然失败，请在“我的-设置”中重置数据后重新登录");
} // namespace texts

} // namespace quorvel::panel
