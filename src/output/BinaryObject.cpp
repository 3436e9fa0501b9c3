#include "output/BinaryObject.h"

namespace quelmaro {

namespace {

constexpr std::uint32_t kStringProlog = 0x02A2C;
constexpr std::uint32_t kGlobalNameProlog = 0x02E48;
constexpr std::uint32_t kLocalNameProlog = 0x02E6D;
constexpr std::uint32_t kRealProlog = 0x02933;
constexpr std::uint32_t kListProlog = 0x02A74;
constexpr std::uint32_t kProgramProlog = 0x02D9D;
constexpr std::uint32_t kDirectoryProlog = 0x02A96;
constexpr std::uint32_t kLibraryCommandProlog = 0x02E92;
constexpr std::uint32_t kEndMarker = 0x0312B;
constexpr std::uint32_t kNoLibrary = 0x7FF;

class NibbleWriter {
public:
    explicit NibbleWriter(std::string& out) : out_(out) {}

    std::uint64_t position() const { return count_; }

    void put(std::uint64_t value, std::uint64_t nibbles)
    {
        for (std::uint64_t k = 0; k < nibbles; ++k, value >>= 4)
            putNibble(static_cast<unsigned char>(value & 0xF));
    }
    void putCharacters(std::string_view bytes)
    {
        for (const char c : bytes)
            put(static_cast<unsigned char>(c), kCharacterNibbles);
    }
    // Writes again the `nibbles` at `position`, written before.
    void patch(std::uint64_t position, std::uint64_t value, std::uint64_t nibbles)
    {
        for (std::uint64_t k = 0; k < nibbles; ++k, value >>= 4) {
            const std::uint64_t at = position + k;
            char& byte = out_[start_ + at / 2];
            const int shift = at % 2 == 0 ? 0 : 4;
            byte = static_cast<char>((static_cast<unsigned char>(byte) & ~(0xF << shift)) | ((value & 0xF) << shift));
        }
    }

private:
    void putNibble(unsigned char nibble)
    {
        if (count_ % 2 == 0)
            out_.push_back(static_cast<char>(nibble));
        else
            out_.back() = static_cast<char>(static_cast<unsigned char>(out_.back()) | (nibble << 4));
        ++count_;
    }

    std::string& out_;
    std::size_t start_ = out_.size();
    std::uint64_t count_ = 0;
};

void encode(NibbleWriter& out, const CalculatorObject& object)
{
    using Kind = CalculatorObject::Kind;
    switch (object.kind) {
    case Kind::String:
        out.put(kStringProlog, kAddressNibbles);
        // The length counts itself and the characters: all but the prolog.
        out.put(stringNibbles(object.bytes.size()) - kAddressNibbles, kAddressNibbles);
        out.putCharacters(object.bytes);
        return;
    case Kind::GlobalName:
        out.put(kGlobalNameProlog, kAddressNibbles);
        out.put(object.bytes.size(), kNameCountNibbles);
        out.putCharacters(object.bytes);
        return;
    case Kind::List:
    case Kind::Program:
        out.put(object.kind == Kind::List ? kListProlog : kProgramProlog, kAddressNibbles);
        for (const CalculatorObject& item : object.items)
            encode(out, item);
        out.put(kEndMarker, kAddressNibbles);
        return;
    case Kind::Rom:
        out.put(object.address, kAddressNibbles);
        return;
    case Kind::Library:
        out.put(kLibraryCommandProlog, kAddressNibbles);
        out.put(object.library, kLibraryFieldNibbles);
        out.put(object.command, kLibraryFieldNibbles);
        return;
    case Kind::Directory:
        break;
    }
    out.put(kDirectoryProlog, kAddressNibbles);
    out.put(kNoLibrary, kLibraryFieldNibbles);
    const std::uint64_t lastField = out.position();
    out.put(0, kAddressNibbles);
    std::uint64_t previousName = 0;
    for (std::size_t k = 0; k < object.items.size(); ++k) {
        const std::uint64_t backField = out.position();
        out.put(k == 0 ? 0 : backField - previousName, kAddressNibbles);
        previousName = out.position();
        const std::string& name = object.names[k];
        out.put(name.size(), kNameCountNibbles);
        out.putCharacters(name);
        out.put(name.size(), kNameCountNibbles);
        encode(out, object.items[k]);
    }
    if (!object.items.empty())
        out.patch(lastField, previousName - lastField, kAddressNibbles);
}

// Walks the object at `at`, moving past it; false for what is no well-formed object of these types.
class NibbleReader {
public:
    explicit NibbleReader(std::string_view bytes) : bytes_(bytes), size_(2 * std::uint64_t{bytes.size()}) {}

    std::uint64_t position() const { return at_; }
    std::uint64_t size() const { return size_; }

    bool object(int depth)
    {
        std::uint64_t prolog = 0;
        if (depth > kDepthLimit || !read(prolog, kAddressNibbles))
            return false;
        std::uint64_t n = 0;
        switch (prolog) {
        case kStringProlog:
            return read(n, kAddressNibbles) && n >= kAddressNibbles && (n - kAddressNibbles) % kCharacterNibbles == 0 &&
                   skip(n - kAddressNibbles);
        case kGlobalNameProlog:
        case kLocalNameProlog:
            return read(n, kNameCountNibbles) && skip(kCharacterNibbles * n);
        case kRealProlog:
            return skip(kRealNibbles - kAddressNibbles);
        case kLibraryCommandProlog:
            return skip(kLibraryCommandNibbles - kAddressNibbles);
        case kListProlog:
        case kProgramProlog:
            return composite(depth);
        case kDirectoryProlog:
            return directory(depth);
        default:
            return false;
        }
    }

private:
    static constexpr int kDepthLimit = 64;

    bool read(std::uint64_t& value, std::uint64_t nibbles)
    {
        if (size_ - at_ < nibbles)
            return false;
        value = 0;
        for (std::uint64_t k = 0; k < nibbles; ++k, ++at_) {
            const auto byte = static_cast<unsigned char>(bytes_[at_ / 2]);
            value |= std::uint64_t{at_ % 2 == 0 ? byte & 0xFu : byte >> 4u} << (4 * k);
        }
        return true;
    }
    bool skip(std::uint64_t nibbles)
    {
        if (size_ - at_ < nibbles)
            return false;
        at_ += nibbles;
        return true;
    }
    bool composite(int depth)
    {
        for (;;) {
            const std::uint64_t item = at_;
            std::uint64_t next = 0;
            if (!read(next, kAddressNibbles))
                return false;
            if (next == kEndMarker)
                return true;
            if (isProlog(next)) {
                at_ = item;
                if (!object(depth + 1))
                    return false;
            }
        }
    }
    bool directory(int depth)
    {
        std::uint64_t last = 0;
        if (!skip(kLibraryFieldNibbles))
            return false;
        const std::uint64_t lastField = at_;
        if (!read(last, kAddressNibbles))
            return false;
        if (last == 0)
            return true;
        for (;;) {
            std::uint64_t back = 0;
            std::uint64_t count = 0;
            std::uint64_t again = 0;
            if (!read(back, kAddressNibbles))
                return false;
            const std::uint64_t name = at_;
            if (name > lastField + last || !read(count, kNameCountNibbles) || !skip(kCharacterNibbles * count) ||
                !read(again, kNameCountNibbles) || again != count || !object(depth + 1))
                return false;
            if (name == lastField + last)
                return true;
        }
    }
    static bool isProlog(std::uint64_t value)
    {
        return value == kStringProlog || value == kGlobalNameProlog || value == kLocalNameProlog ||
               value == kRealProlog || value == kListProlog || value == kProgramProlog ||
               value == kDirectoryProlog || value == kLibraryCommandProlog;
    }

    std::string_view bytes_;
    std::uint64_t size_;
    std::uint64_t at_ = 0;
};

} // namespace

std::uint64_t objectNibbles(const CalculatorObject& object)
{
    using Kind = CalculatorObject::Kind;
    switch (object.kind) {
    case Kind::String:
        return stringNibbles(object.bytes.size());
    case Kind::GlobalName:
        return globalNameNibbles(object.bytes.size());
    case Kind::Rom:
        return kRomObjectNibbles;
    case Kind::Library:
        return kLibraryCommandNibbles;
    case Kind::List:
    case Kind::Program:
    case Kind::Directory:
        break;
    }
    std::uint64_t items = 0;
    for (std::size_t k = 0; k < object.items.size(); ++k) {
        const std::uint64_t item = objectNibbles(object.items[k]);
        items += object.kind == Kind::Directory ? variableNibbles(object.names[k].size(), item) : item;
    }
    return object.kind == Kind::Directory ? directoryNibbles(items) : compositeNibbles(items);
}

std::string binaryFile(const CalculatorObject& object)
{
    std::string file(kBinaryHeader);
    file.reserve(file.size() + (objectNibbles(object) + 1) / 2);
    NibbleWriter out(file);
    encode(out, object);
    return file;
}

std::optional<std::uint64_t> binaryFileNibbles(std::string_view file)
{
    if (!file.starts_with(kBinaryHeaderStart) || file.size() < kBinaryHeader.size())
        return std::nullopt;
    NibbleReader in(file.substr(kBinaryHeader.size()));
    if (!in.object(0))
        return std::nullopt;
    // Nothing after it but the pad of an odd count.
    const std::uint64_t end = in.position();
    if (in.size() - end > 1 || (in.size() - end == 1 && (static_cast<unsigned char>(file.back()) >> 4) != 0))
        return std::nullopt;
    return end;
}

} // namespace quelmaro
