#pragma once
// Reading and writing the JSON messages on the core pipe: requests out, replies and
// events in. Strict: a message that does not have the protocol's shape is refused.
#include "models/core_protocol.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

namespace quorvel::core {

using json = nlohmann::ordered_json;
using models::ActionMethod;
using models::CoreEventType;
using models::ResultType;

class MessageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One incoming message: a reply matched by its id, or an event (empty id).
using CoreReply = models::ActionResult;
using CoreEventMessage = models::CoreEvent;

[[nodiscard]] std::string methodName(ActionMethod method);
[[nodiscard]] std::optional<ActionMethod> methodFromName(std::string_view name);

// {"method", "data", "id"} in this order; absent data is written as null.
// UTF-8, ready to send.
[[nodiscard]] QByteArray encodeRequest(ActionMethod method, const json &data, const std::string &id);

// Checks UTF-8 strictly (no overlong forms, surrogates or values past U+10FFFF).
[[nodiscard]] bool isValidUtf8(QByteArrayView bytes);
// Parses one JSON document into ordered JSON in linear time. Throws MessageError.
[[nodiscard]] json parseOrderedJson(const char *begin, const char *end);
// Strict UTF-8, trimmed, one JSON object. Throws MessageError (or json errors).
[[nodiscard]] json decodeMessageJson(QByteArrayView bytes);
// Throws models::ReadError when the object is not a reply of the protocol.
[[nodiscard]] CoreReply readReply(const json &object);
// The reply or event in a message of the plain shape the core writes: one object
// of the keys "method", "data", "id" and "code" (each at most once, in any order),
// keys and texts without escapes or bytes past ASCII, a code of 0 or -1. None for
// anything else, which readCoreMessage then reads in full; where it gives a value,
// the full reading gives the same.
[[nodiscard]] std::optional<CoreReply> readPlainReply(QByteArrayView bytes);
// One message, read as decodeMessageJson and readReply do (and throwing as they
// do), through readPlainReply where it can.
[[nodiscard]] CoreReply readCoreMessage(QByteArrayView bytes);
// Throws models::ReadError when the event's type or data is not of the protocol.
[[nodiscard]] CoreEventMessage readEvent(const json &data);

} // namespace quorvel::core
