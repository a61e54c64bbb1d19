#include "dbase/index_from_data.h"

#include "dbase/index_build.h"

namespace dbase {

std::optional<std::uint8_t> indexKeyType(const KeyExpression& expression, std::uint8_t knownType) {
    if (expression.kind() != KeyExpression::NUMBER) {
        return 0;
    }
    if (expression.width()) {
        return static_cast<std::uint8_t>(*expression.width());
    }
    if (knownType != 0) {
        return knownType;
    }
    return std::nullopt;
}

std::variant<std::vector<std::uint8_t>, IndexRefusal>
indexFromData(const KeyExpression& expression, const std::string& expressionText,
              std::uint8_t keyType, std::span<const std::uint8_t> data,
              const DataCheck& dataCheck) {
    const std::uint32_t count = dataCheck.header ? dataCheck.header->recordCount : 0;
    IndexPlan plan;
    plan.keySize = expression.keySize();
    plan.keyType = keyType;
    plan.expression = expressionText;
    IndexKeys keys;
    keys.keyBytes = plan.keySize - 2;
    keys.numeric = expression.kind() == KeyExpression::NUMBER;
    keys.bytes.reserve(keys.keyBytes * count);
    keys.recnos.reserve(count);
    for (std::uint32_t n = 1; n <= count; ++n) {
        const RecordKey key = expression.keyOf(recordBytes(dataCheck, data, n));
        if (key.bytes.empty()) {
            return IndexRefusal{n, key.why};
        }
        keys.add(key.bytes, static_cast<std::uint16_t>(n));
    }
    std::optional<std::vector<std::uint8_t>> bytes = buildIndex(plan, keys, indexOrder(keys));
    if (!bytes) {
        return IndexRefusal{0, "the index would need more than 65,535 blocks"};
    }
    return std::move(*bytes);
}

} // namespace dbase
