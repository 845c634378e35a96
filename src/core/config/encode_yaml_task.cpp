#include "core/config/encode_yaml_task.h"

#include "core/yaml/yaml_writer.h"

#include "common/worker_task.h"

namespace quorvel::core {

QFuture<std::string> encodeYamlTask(nlohmann::ordered_json map)
{
    return common::runInWorker([map = std::move(map)] { return yaml::Yaml::encode(map); });
}

}  // namespace quorvel::core
