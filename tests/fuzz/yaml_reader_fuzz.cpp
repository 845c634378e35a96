// The YAML reader takes downloaded profiles. Whatever it accepts must also
// survive the writer, since that is the road from a profile to the core.
#include "core/yaml/yaml_reader.h"
#include "core/yaml/yaml_writer.h"
#include "fuzz_support.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    yaml::ordered_json value;
    try {
        value = yaml::load(fuzz::asText(data, size));
    } catch (const yaml::ParseError &) {
        return 0;
    }
    std::string text;
    try {
        text = yaml::Yaml::encode(value);
    } catch (const std::exception &error) {
        fuzz::fail("the writer refused a value the reader gave", error.what());
    }
    try {
        const yaml::ordered_json back = yaml::load(text);
        fuzz::check(fuzz::sameValue(back, value), "written value reads back different", text);
    } catch (const yaml::ParseError &error) {
        fuzz::fail("written value does not read back", std::string(error.what()) + "\n" + text);
    }
    return 0;
}
