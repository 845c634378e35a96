#include "core/config/encode_yaml_task.h"

#include "core/yaml/yaml_writer.h"

#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

namespace quorvel::core {

QFuture<std::string> encodeYamlTask(nlohmann::ordered_json map)
{
    return QtConcurrent::run([map = std::move(map)](QPromise<std::string>& promise) {
        try {
            promise.addResult(yaml::Yaml::encode(map));
        } catch (...) {
            promise.setException(std::current_exception());
        }
    });
}

}  // namespace quorvel::core
