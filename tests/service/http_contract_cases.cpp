#include "http_contract_cases.h"

#include <gtest/gtest.h>

namespace quorvel::service::test {

namespace {

std::string jsonString(const std::string &text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '\0') {
            out += "\\u0000";
            continue;
        }
        if (c == '\\' || c == '"')
            out.push_back('\\');
        out.push_back(c);
    }
    return out + "\"";
}

} // namespace

std::vector<ContractCase> contractCases(const std::string &digest, const std::string &pipe,
                                        const std::string &otherPlatformPipe, const std::string &missing)
{
    const std::string utf8 = "text/plain; charset=utf-8";
    const std::string mismatch = "The SHA256 hash of the program requesting execution is: . The helper program "
                                 "only allows execution of applications with the SHA256 hash: "
                                 + digest + ".";
    const std::string startBody = "{\"path\":" + jsonString(missing) + ",\"arg\":" + jsonString(pipe) + "}";
    const std::string json = "Content-Type: application/json\r\n";
    const std::string deserialize = "Request body deserialize error: ";
    return {
        // ping: any method, first segment only, no token needed
        {"GET ping", "GET", "/ping", "", "", 200, digest, utf8},
        {"POST ping", "POST", "/ping", "", "", 200, digest, utf8},
        {"DELETE ping", "DELETE", "/ping", "", "", 200, digest, utf8},
        {"unknown method ping", "FROB", "/ping", "", "", 200, digest, utf8},
        {"ping with more path and query", "GET", "/ping/x?y=1", "", "", 200, digest, utf8},
        {"ping with trailing slash", "GET", "/ping/", "", "", 200, digest, utf8},
        {"ping absolute-form target", "GET", "http://127.0.0.1/ping", "", "", 200, digest, utf8},
        {"ping ignores a wrong token", "GET", "/ping", "X-Quorvel-Helper-Token: nope\r\n", "", 200, digest, utf8},
        // no route
        {"letter case counts", "GET", "/Ping", "", "", 404, "", std::nullopt},
        {"segment must match exactly", "GET", "/pingx", "", "", 404, "", std::nullopt},
        {"root", "GET", "/", "", "", 404, "", std::nullopt},
        {"query is not the path", "GET", "/?ping", "", "", 404, "", std::nullopt},
        {"percent-encoding is not decoded", "GET", "/p%69ng", "", "", 404, "", std::nullopt},
        {"unknown route with token", "POST", "/run", "{token}", "", 404, "", std::nullopt},
        // web pages are refused everywhere
        {"Origin on ping", "GET", "/ping", "Origin: http://example.com\r\n", "", 403, "web pages", utf8, true},
        {"Origin on start", "POST", "/start", "{token}Origin: null\r\n" + json, startBody, 403, "web pages", utf8, true},
        {"Origin on stop", "POST", "/stop", "{token}Origin: http://127.0.0.1\r\n", "", 403, "web pages", utf8, true},
        // the token
        {"stop without token", "POST", "/stop", "", "", 401, "helper token", utf8, true},
        {"stop with wrong token", "POST", "/stop", "X-Quorvel-Helper-Token: 0\r\n", "", 401, "helper token", utf8, true},
        {"logs without token", "GET", "/logs", "", "", 401, "helper token", utf8, true},
        {"start without token", "POST", "/start", json, startBody, 401, "helper token", utf8, true},
        // stop and logs
        {"stop with no core", "POST", "/stop", "{token}", "", 200, "", utf8},
        {"stop by GET", "GET", "/stop/now", "{token}", "", 200, "", utf8},
        {"empty logs", "GET", "/logs", "{token}", "", 200, "", std::string("text/plain")},
        // start: content type, body, argument
        {"text/plain refused", "POST", "/start", "{token}Content-Type: text/plain\r\n", startBody, 415,
         "The request's content-type is not supported", utf8},
        {"*/* refused", "POST", "/start", "{token}Content-Type: */*\r\n", startBody, 415,
         "The request's content-type is not supported", utf8},
        {"no content type is JSON", "POST", "/start", "{token}", startBody, 200, mismatch, utf8},
        {"JSON with charset", "POST", "/start", "{token}Content-Type: Application/JSON; charset=utf-8\r\n",
         startBody, 200, mismatch, utf8},
        {"array body", "POST", "/start", "{token}" + json,
         "[" + jsonString(missing) + "," + jsonString(pipe) + "]", 200, mismatch, utf8},
        {"GET start", "GET", "/start", "{token}" + json, startBody, 200, mismatch, utf8},
        {"empty body", "POST", "/start", "{token}" + json, "", 400, deserialize, utf8, true},
        {"missing arg", "POST", "/start", "{token}" + json, "{\"path\":" + jsonString(missing) + "}", 400,
         deserialize + "missing member \"arg\"", utf8, true},
        {"duplicate member", "POST", "/start", "{token}" + json,
         "{\"path\":\"a\",\"path\":\"b\",\"arg\":" + jsonString(pipe) + "}", 400, deserialize + "duplicate member",
         utf8, true},
        {"truncated JSON", "POST", "/start", "{token}" + json, startBody.substr(0, 10), 400, deserialize, utf8, true},
        {"argument that is an option", "POST", "/start", "{token}" + json,
         "{\"path\":" + jsonString(missing) + ",\"arg\":\"--help\"}", 400, deserialize + "member \"arg\"", utf8, true},
        // Read up to the NUL, the name would be another file's.
        {"NUL in path", "POST", "/start", "{token}" + json,
         "{\"path\":" + jsonString(missing + std::string(1, '\0') + "x") + ",\"arg\":" + jsonString(pipe) + "}", 400,
         deserialize + "member \"path\" contains a NUL character", utf8, true},
        {"pipe of the other platform", "POST", "/start", "{token}" + json,
         "{\"path\":" + jsonString(missing) + ",\"arg\":" + jsonString(otherPlatformPipe) + "}", 400,
         deserialize + "member \"arg\"", utf8, true},
        // size limits
        {"body over the limit", "POST", "/start", "{token}" + json, std::string(70 * 1024, ' '), 413, "too large",
         utf8, true},
        {"header over the limit", "GET", "/ping", "X-Filler: " + std::string(9000, 'x') + "\r\n", "", 431,
         "too large", utf8, true},
    };
}

void checkContractCase(std::uint16_t port, const ContractCase &c, const std::string &tokenHeader)
{
    SCOPED_TRACE(c.name);
    std::string headers = c.headers;
    if (const auto at = headers.find("{token}"); at != std::string::npos)
        headers.replace(at, 7, tokenHeader);
    const auto reply = send(port, c.method, c.target, headers, c.body);
    EXPECT_EQ(reply.status, c.status);
    if (c.partial)
        EXPECT_NE(reply.body.find(c.bodyPart), std::string::npos) << reply.body;
    else
        EXPECT_EQ(reply.body, c.bodyPart);
    EXPECT_EQ(reply.header("content-type"), c.contentType);
}

} // namespace quorvel::service::test
