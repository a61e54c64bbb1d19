/*
 * Turns the text of a key expression into a tree of nodes and computes from that tree the key
 * bytes of one record. Parsing descends recursively over the text, checks kinds, widths and
 * nesting against the header's fields, and appends each node after its operands, so the root comes
 * last. The finished vector is then shared read-only between copies of the KeyExpression. For a
 * record, the tree is walked from the root, by one path for texts and another for numbers; a text
 * is brought to the width settled in parsing, a number is packed. A failure comes back as -1,
 * false or an empty result, with its reason kept beside it.
 */
#include "dbase/key_expression.h"

#include "common/ascii_case.h"
#include "dbase/numeric_key_pack.h"

#include <algorithm>

namespace dbase {

// Operands are indexes into the vector that holds the nodes, not pointers, so they stay right
// while the vector grows and after it is moved. A TEXT node has its width set by the parser, which
// later code relies on when it dereferences width unchecked; only a sum of numbers may leave it
// empty.
struct KeyExpression::Node {
    enum Op : std::uint8_t { FIELD, LITERAL, JOIN, ADD, UPPER, SUBSTRING, TRIM, STR };
    Op op = FIELD;
    Kind kind = TEXT;
    std::optional<std::size_t> width; // as KeyExpression::width()
    int scale = 0;                    // numbers: the most decimals a value can have
    int left = -1;                    // operands: node indexes
    int right = -1;
    DbfField fieldCopy{}; // FIELD: the field, copied so the node outlives the header
    std::string literal{};
    int first = 0; // SUBSTRING: start, length; STR: width, decimals
    int second = 0;
};

namespace {

using Node = KeyExpression::Node;
constexpr KeyExpression::Kind TEXT = KeyExpression::TEXT;
constexpr KeyExpression::Kind NUMBER = KeyExpression::NUMBER;

// Nesting deeper than any real expression is refused, so that the
// recursion stays shallow on any input.
constexpr int DEEPEST_NESTING = 32;
// Also limits the recursion in the evaluation: a chain of "+" adds no nesting while it is parsed,
// but makes the tree one level deeper for each "+". In 255 characters, one-letter names joined by
// "+" give at most 127 such levels.
constexpr std::size_t LONGEST_EXPRESSION = 255;

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Sums whose key width was seen in a real index: a number of width 6 and one
// of width 8 with 2 decimals made 9.
std::optional<std::size_t> knownSumWidth(const Node& a, const Node& b) {
    // Only two plain fields can match. In A+B+C the left operand of the second "+" is itself a
    // sum, so the width of the whole is unknown.
    if (a.op != Node::FIELD || b.op != Node::FIELD) {
        return std::nullopt;
    }
    const auto is = [](const Node& n, int width, int decimals) {
        return n.fieldCopy.width == width && n.fieldCopy.decimals == decimals;
    };
    if ((is(a, 6, 0) && is(b, 8, 2)) || (is(a, 8, 2) && is(b, 6, 0))) {
        return 9;
    }
    // An unknown width does not refuse the expression: a numeric key is packed without it, and
    // only width() comes back empty.
    return std::nullopt;
}

// Recursive descent with a single position, at_. The functions that parse a value return the index
// of its node, or -1 after setting error; callers pass -1 up unchanged. The text and the header
// are only referred to, so both must outlive the parser.
class Parser {
  public:
    Parser(std::string_view text, const DbfHeader& header) : text_(text), header_(header) {}

    std::vector<Node> nodes;
    std::string error;

    bool parseWhole() {
        if (text_.size() > LONGEST_EXPRESSION) {
            return fail("longer than " + std::to_string(LONGEST_EXPRESSION) + " characters");
        }
        if (parseSum(0) < 0) {
            return false;
        }
        skipBlanks();
        // A complete sum may be followed only by blanks. With a field A, "A B" parses A and is
        // then refused at column 3.
        if (at_ < text_.size()) {
            return fail(std::string("unexpected \"") + text_[at_] + "\" at column " + column());
        }
        return true;
    }

  private:
    std::string_view text_;
    const DbfHeader& header_;
    std::size_t at_ = 0;

    std::string column() const { return std::to_string(at_ + 1); }

    bool fail(std::string why) {
        // The first reason is kept, so a caller that fails in its turn cannot cover the one found
        // deeper down.
        if (error.empty()) {
            error = std::move(why);
        }
        return false;
    }
    int failed(std::string why) {
        fail(std::move(why));
        return -1;
    }

    void skipBlanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) {
            ++at_;
        }
    }

    // Blanks are skipped even when c is not found, so a false answer can still move at_.
    bool take(char c) {
        skipBlanks();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    bool expect(char c) {
        if (take(c)) {
            return true;
        }
        return fail(std::string("expected \"") + c + "\" at column " + column());
    }

    // Growing the vector can move the nodes, so a reference to an element must not be used after
    // this call.
    int add(Node node) {
        nodes.push_back(std::move(node));
        return static_cast<int>(nodes.size()) - 1;
    }

    std::optional<int> integer() {
        skipBlanks();
        const std::size_t start = at_;
        int value = 0;
        // Reading stops once the value reaches 10000, which keeps it at 99999 or less and rules
        // out overflow. Of 123456 it takes 12345; the 6 stays unread and makes the caller's next
        // expect() fail.
        while (at_ < text_.size() && isDigit(text_[at_]) && value < 10000) {
            value = value * 10 + (text_[at_] - '0');
            ++at_;
        }
        if (at_ == start) {
            fail("expected a whole number at column " + column());
            return std::nullopt;
        }
        return value;
    }

    // Groups from the left: A+B+C becomes (A+B)+C, each new node taking the sum so far as its left
    // operand.
    int parseSum(int depth) {
        int left = parseTerm(depth);
        while (left >= 0 && take('+')) {
            const int right = parseTerm(depth);
            if (right < 0) {
                return -1;
            }
            const Node& a = nodes[static_cast<std::size_t>(left)];
            const Node& b = nodes[static_cast<std::size_t>(right)];
            if (a.kind != b.kind) {
                return failed("\"+\" between a text and a number");
            }
            Node sum{a.kind == TEXT ? Node::JOIN : Node::ADD, a.kind, std::nullopt};
            if (a.kind == TEXT) {
                // Both widths are present because both operands are texts; widths 8 and 3 give 11.
                sum.width = *a.width + *b.width;
            } else {
                sum.width = knownSumWidth(a, b);
                // The sum keeps the finer scale: 0 and 2 decimals give 2, and STR() around it must
                // then ask for at least 2.
                sum.scale = std::max(a.scale, b.scale);
            }
            sum.left = left;
            sum.right = right;
            left = add(sum);
        }
        return left;
    }

    int textArgument(int depth, const char* function) {
        const int inner = parseSum(depth + 1);
        if (inner >= 0 && nodes[static_cast<std::size_t>(inner)].kind != TEXT) {
            return failed(std::string(function) + " of a number");
        }
        return inner;
    }

    int parseTerm(int depth) {
        // Each function passes depth + 1 to its argument, so a value inside 32 functions is
        // accepted and one inside 33 is refused.
        if (depth > DEEPEST_NESTING) {
            return failed("nested too deep");
        }
        skipBlanks();
        if (at_ >= text_.size()) {
            return failed("the expression ends where a value was expected");
        }
        const char c = text_[at_];
        if (c == '!') {
            ++at_;
            if (!expect('(')) {
                return -1;
            }
            const int inner = textArgument(depth, "!()");
            if (inner < 0 || !expect(')')) {
                return -1;
            }
            Node node{Node::UPPER, TEXT, nodes[static_cast<std::size_t>(inner)].width};
            node.left = inner;
            return add(node);
        }
        if (c == '$') {
            ++at_;
            return parseSubstring(depth);
        }
        if (c == '\'' || c == '"') {
            const std::size_t end = text_.find(c, at_ + 1);
            if (end == std::string_view::npos) {
                return failed("a text at column " + column() + " has no closing quote");
            }
            // The width is the distance between the quotes less one: 'AB' with its quotes at 0 and
            // 3 gives 3 - 0 - 1 = 2. An empty text has width 0, which is allowed as part of a join
            // but not as the whole key.
            Node node{Node::LITERAL, TEXT, end - at_ - 1};
            node.literal = std::string(text_.substr(at_ + 1, end - at_ - 1));
            at_ = end + 1;
            return add(node);
        }
        if (isLetter(c)) {
            return parseName(depth);
        }
        if (isDigit(c)) {
            return failed("a number at column " + column() +
                          " (numbers are understood only inside STR() and $())");
        }
        return failed(std::string("\"") + c + "\" at column " + column() + " is not understood");
    }

    int parseSubstring(int depth) {
        if (!expect('(')) {
            return -1;
        }
        const int inner = textArgument(depth, "$()");
        if (inner < 0 || !expect(',')) {
            return -1;
        }
        const std::optional<int> start = integer();
        if (!start || !expect(',')) {
            return -1;
        }
        const std::optional<int> length = integer();
        if (!length || !expect(')')) {
            return -1;
        }
        const std::size_t width = *nodes[static_cast<std::size_t>(inner)].width;
        // Positions count from 1, so the last character taken is start + length - 1: from 3 for 4
        // ends at 6, which fits a width of 10 but not of 5. Testing for values below 1 first keeps
        // the unsigned arithmetic from wrapping.
        if (*start < 1 || *length < 1 ||
            static_cast<std::size_t>(*start) + static_cast<std::size_t>(*length) - 1 > width) {
            return failed("$() from " + std::to_string(*start) + " for " + std::to_string(*length) +
                          " goes outside a text of " + std::to_string(width));
        }
        Node node{Node::SUBSTRING, TEXT, static_cast<std::size_t>(*length)};
        node.left = inner;
        node.first = *start;
        node.second = *length;
        return add(node);
    }

    int parseName(int depth) {
        const std::size_t start = at_;
        while (at_ < text_.size() &&
               (isLetter(text_[at_]) || isDigit(text_[at_]) || text_[at_] == ':')) {
            ++at_;
        }
        std::string name(text_.substr(start, at_ - start));
        name = ascii::upper(name);
        const std::size_t afterName = at_;
        // A name counts as a function only when "(" follows, so a field called TRIM or STR can
        // still be used.
        if (take('(')) {
            if (name == "TRIM") {
                const int inner = textArgument(depth, "TRIM()");
                if (inner < 0 || !expect(')')) {
                    return -1;
                }
                // The width stays that of the untrimmed text, the longest the result can be, since
                // the key's width must not depend on one record's value.
                Node node{Node::TRIM, TEXT, nodes[static_cast<std::size_t>(inner)].width};
                node.left = inner;
                return add(node);
            }
            if (name == "STR") {
                return parseStr(depth);
            }
            at_ = start;
            return failed("the function " + name + "() is not understood");
        }
        // Looking for "(" may have passed blanks, so the position returns to the end of the name.
        at_ = afterName;
        const DbfField* field = findField(header_, name);
        if (field == nullptr) {
            return failed("no field " + name);
        }
        Node node{Node::FIELD, TEXT, std::size_t{field->width}};
        node.fieldCopy = *field;
        // Type N becomes a number and type C a text; other types are refused, as neither
        // evaluation path handles them.
        if (field->type == 'N') {
            node.kind = NUMBER;
            node.scale = field->decimals;
        } else if (field->type != 'C') {
            return failed("the field " + name + " is of type " + field->type +
                          ", not a text or a number");
        }
        return add(node);
    }

    int parseStr(int depth) {
        const int inner = parseSum(depth + 1);
        if (inner < 0) {
            return -1;
        }
        if (nodes[static_cast<std::size_t>(inner)].kind != NUMBER) {
            return failed("STR() of a text");
        }
        if (!expect(',')) {
            return -1;
        }
        const std::optional<int> width = integer();
        if (!width) {
            return -1;
        }
        // Without a third argument decimals is 0, so STR(X,8) is refused when X has 2 decimals,
        // while STR(X,8,2) passes.
        int decimals = 0;
        if (take(',')) {
            const std::optional<int> given = integer();
            if (!given) {
                return -1;
            }
            decimals = *given;
        }
        if (!expect(')')) {
            return -1;
        }
        const int scale = nodes[static_cast<std::size_t>(inner)].scale;
        if (decimals < scale) {
            return failed("STR() with " + std::to_string(decimals) + " decimals of a number with " +
                          std::to_string(scale) + " (how it rounds is not known)");
        }
        if (*width < 1) {
            return failed("STR() of width 0");
        }
        Node node{Node::STR, TEXT, static_cast<std::size_t>(*width)};
        node.left = inner;
        node.first = *width;
        node.second = decimals;
        return add(node);
    }
};

// The evaluation of a parsed tree over one record.
class Evaluation {
  public:
    // Holds a reference to the nodes and a view of the record, so both must stay alive and
    // unchanged while it is used.
    Evaluation(const std::vector<Node>& nodes, std::span<const std::uint8_t> record)
        : nodes_(nodes), record_(record) {}
    std::string why;

    // Meant for nodes of kind TEXT, which the parser ensures by checking the kind of each operand.
    // The value can be shorter than the node's width, because TRIM drops blanks; padding is left
    // to keyInto().
    std::optional<std::string> text(int index) {
        const Node& node = nodes_[static_cast<std::size_t>(index)];
        switch (node.op) {
        case Node::FIELD:
            return fieldBytes(node.fieldCopy);
        case Node::LITERAL:
            return node.literal;
        case Node::JOIN: {
            std::optional<std::string> left = text(node.left);
            // The right side is evaluated only when the left succeeded, so the reason in why
            // belongs to the first failure.
            std::optional<std::string> right = left ? text(node.right) : std::nullopt;
            return right ? std::optional<std::string>(*left + *right) : std::nullopt;
        }
        case Node::UPPER: {
            std::optional<std::string> inner = text(node.left);
            if (inner) {
                *inner = ascii::upper(*inner);
            }
            return inner;
        }
        case Node::SUBSTRING: {
            std::optional<std::string> inner = text(node.left);
            if (inner) {
                // A trimmed text may end before the start that was checked against its full width,
                // and substr() throws when it starts past the end. $(TRIM(NAME),4,2) gives "D" for
                // "ABCD" and an empty text for "AB".
                const auto from = static_cast<std::size_t>(node.first - 1);
                *inner = from < inner->size()
                             ? inner->substr(from, static_cast<std::size_t>(node.second))
                             : std::string();
            }
            return inner;
        }
        case Node::TRIM: {
            std::optional<std::string> inner = text(node.left);
            if (inner) {
                // For "AB" and two blanks the last other character is at 1, so erasing starts at
                // 2. In an all-blank text npos + 1 wraps to 0 and everything goes.
                inner->erase(inner->find_last_not_of(' ') + 1);
            }
            return inner;
        }
        case Node::STR: {
            const std::optional<DecimalValue> value = number(node.left);
            if (!value) {
                return std::nullopt;
            }
            std::optional<std::string> shown = decimalText(*value, node.first, node.second);
            if (!shown) {
                // Formats the value again in 64 places, only to show it in the message, and drops
                // the leading blanks.
                std::string whole = decimalText(*value, 64, node.second).value_or("its value");
                whole.erase(0, whole.find_first_not_of(' '));
                why =
                    "STR() of width " + std::to_string(node.first) + " is too narrow for " + whole;
            }
            return shown;
        }
        case Node::ADD:
            break;
        }
        return std::nullopt;
    }

    // The parser makes only ADD and FIELD nodes of kind NUMBER, so whatever is not a sum here has
    // a valid fieldCopy.
    std::optional<DecimalValue> number(int index) {
        const Node& node = nodes_[static_cast<std::size_t>(index)];
        if (node.op == Node::ADD) {
            const std::optional<DecimalValue> left = number(node.left);
            const std::optional<DecimalValue> right = left ? number(node.right) : std::nullopt;
            std::optional<DecimalValue> sum = right ? addDecimals(*left, *right) : std::nullopt;
            // With both operands present, an empty sum means the addition itself failed; otherwise
            // the failing operand has already set why.
            if (right && !sum) {
                why = "the sum is too large";
            }
            return sum;
        }
        const std::optional<std::string> stored = fieldBytes(node.fieldCopy);
        if (!stored) {
            return std::nullopt;
        }
        std::optional<DecimalValue> value = decimalFromField(*stored);
        if (!value) {
            why = node.fieldCopy.name + " holds \"" + *stored + "\", not a number";
        }
        return value;
    }

  private:
    const std::vector<Node>& nodes_;
    std::span<const std::uint8_t> record_;

    std::optional<std::string> fieldBytes(const DbfField& field) {
        // Offsets count from the start of the record, deletion mark included. The test must come
        // before the iterators are formed, as they would otherwise run past the end.
        if (field.offset + field.span > record_.size()) {
            why = "the record is cut short";
            return std::nullopt;
        }
        return std::string(record_.begin() + static_cast<std::ptrdiff_t>(field.offset),
                           record_.begin() +
                               static_cast<std::ptrdiff_t>(field.offset + field.span));
    }
};

} // namespace

std::variant<KeyExpression, std::string> KeyExpression::parse(std::string_view text,
                                                              const DbfHeader& header) {
    Parser parser(text, header);
    if (!parser.parseWhole()) {
        return parser.error;
    }
    // A successful parse has added at least one node, and the last one added is the root.
    const Node& root = parser.nodes.back();
    if (root.kind == TEXT && (*root.width == 0 || *root.width > WIDEST_TEXT_KEY)) {
        return "a key of width " + std::to_string(*root.width) + " (1 to " +
               std::to_string(WIDEST_TEXT_KEY) + ")";
    }
    // An empty width does not compare equal to 0, so a sum of unknown width passes here.
    if (root.kind == NUMBER && root.width == 0) {
        // The index header's key type byte holds a numeric key's width, and
        // 0 there says text keys: such a key cannot be told apart.
        return std::string("a numeric key of width 0");
    }
    KeyExpression expression;
    expression.kind_ = root.kind;
    expression.width_ = root.width;
    expression.nodes_ = std::make_shared<const std::vector<Node>>(std::move(parser.nodes));
    return expression;
}

std::size_t KeyExpression::keySize() const {
    // A numeric key has a fixed size whatever its width; a text key of width 10 gives 12.
    return kind_ == NUMBER ? ndx::NUMERIC_KEY_BUFFER : *width_ + 2;
}

RecordKey KeyExpression::keyOf(std::span<const std::uint8_t> record) const {
    RecordKey key;
    if (const j6::Result<void> computed = keyInto(record, key.bytes); !computed) {
        // Empty bytes are the caller's sign that why holds the reason.
        key.bytes.clear();
        key.why = computed.error();
    }
    return key;
}

std::optional<std::pair<std::size_t, std::size_t>> KeyExpression::keyInPlace() const {
    const Node& root = nodes_->back();
    // A number is stored packed, not as its field's bytes. A field whose span differs from the
    // key's width is also left out, since keyInto() would pad or cut it.
    if (root.op != Node::FIELD || root.kind != TEXT || !width_ || root.fieldCopy.span != *width_) {
        return std::nullopt;
    }
    return std::pair{root.fieldCopy.offset, root.fieldCopy.span};
}

j6::Result<void> KeyExpression::keyInto(std::span<const std::uint8_t> record,
                                        std::vector<std::uint8_t>& bytes) const {
    const Node& root = nodes_->back();
    // Clearing first leaves bytes empty on every failure below, while the buffer's capacity is
    // kept for the next record.
    bytes.clear();
    if (root.op == Node::FIELD && root.kind == TEXT) {
        // The most common key, a character field, straight from the record.
        const DbfField& field = root.fieldCopy;
        if (field.offset + field.span > record.size()) {
            return j6::fail("the record is cut short");
        }
        bytes.assign(record.begin() + static_cast<std::ptrdiff_t>(field.offset),
                     record.begin() + static_cast<std::ptrdiff_t>(field.offset + field.span));
        bytes.resize(*width_, ' ');
        return {};
    }
    Evaluation evaluation(*nodes_, record);
    const int rootIndex = static_cast<int>(nodes_->size()) - 1;
    if (kind_ == TEXT) {
        if (const std::optional<std::string> text = evaluation.text(rootIndex)) {
            bytes.assign(text->begin(), text->end());
            // Brings the key to its fixed width. For TRIM(NAME)+CODE with widths 10 and 3, "SMITH"
            // and "A01" make 8 characters, and 5 blanks fill them up to 13.
            bytes.resize(*width_, ' ');
            return {};
        }
    } else if (const std::optional<DecimalValue> value = evaluation.number(rootIndex)) {
        if (const auto packed = numericKeyPack(*value)) {
            bytes.assign(packed->begin(), packed->end());
            return {};
        }
        // Reached when the number was computed but could not be packed, so the evaluation itself
        // has left no reason.
        evaluation.why = "the value has more than ten digits or is out of range";
    }
    return j6::fail(evaluation.why.empty() ? std::string("not computed") : evaluation.why);
}

} // namespace dbase
