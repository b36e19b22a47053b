#include "support/GlobalTypes.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>
#include <vector>

namespace test_support {
namespace {

// The debug information's codes this reads (tags, attributes, forms).
enum : uint64_t {
    TAG_array_type = 0x01, TAG_class_type = 0x02, TAG_enumeration_type = 0x04, TAG_member = 0x0d,
    TAG_pointer_type = 0x0f, TAG_reference_type = 0x10, TAG_structure_type = 0x13, TAG_subroutine_type = 0x15,
    TAG_typedef = 0x16, TAG_union_type = 0x17, TAG_inheritance = 0x1c, TAG_ptr_to_member_type = 0x1f,
    TAG_subrange_type = 0x21, TAG_base_type = 0x24, TAG_const_type = 0x26, TAG_template_type_param = 0x2f,
    TAG_variable = 0x34, TAG_volatile_type = 0x35, TAG_restrict_type = 0x37, TAG_namespace = 0x39,
    TAG_rvalue_reference_type = 0x42, TAG_atomic_type = 0x47,
};
enum : uint64_t {
    AT_location = 0x02, AT_name = 0x03, AT_byte_size = 0x0b, AT_bit_size = 0x0d, AT_upper_bound = 0x2f,
    AT_abstract_origin = 0x31, AT_count = 0x37, AT_data_member_location = 0x38, AT_declaration = 0x3c,
    AT_declared_by = 0x47, AT_type = 0x49, AT_data_bit_offset = 0x6b,
};

uint64_t ReadUleb(const uint8_t*& at)
{
    uint64_t value = 0;
    int shift = 0;
    uint8_t byte;
    do {
        byte = *at++;
        if (shift < 64)
            value |= uint64_t(byte & 0x7f) << shift;
        shift += 7;
    } while (byte & 0x80);
    return value;
}

int64_t ReadSleb(const uint8_t*& at)
{
    int64_t value = 0;
    int shift = 0;
    uint8_t byte;
    do {
        byte = *at++;
        if (shift < 64)
            value |= int64_t(byte & 0x7f) << shift;
        shift += 7;
    } while (byte & 0x80);
    if (shift < 64 && (byte & 0x40))
        value |= -(int64_t(1) << shift);
    return value;
}

uint64_t ReadFixed(const uint8_t*& at, int size)
{
    uint64_t value = 0;
    std::memcpy(&value, at, static_cast<size_t>(size));
    at += size;
    return value;
}

struct Abbrev {
    uint64_t tag = 0;
    bool children = false;
    struct Attr {
        uint64_t name, form;
        int64_t implicit;
    };
    std::vector<Attr> attrs;
};

struct Unit {
    uint64_t start = 0;  // the unit's header in .debug_info
    uint64_t end = 0;
    uint64_t firstDie = 0;
    uint64_t abbrevOffset = 0;
    int addressSize = 8;
};

// One entry's attributes that matter here; references are made absolute in .debug_info.
struct Die {
    uint64_t offset = 0;
    uint64_t tag = 0;
    bool children = false;
    const char* name = nullptr;
    uint64_t byteSize = 0;
    bool hasByteSize = false;
    uint64_t type = 0;
    uint64_t declaredBy = 0;  // the declaration this entry completes (a static member, an inlined copy)
    uint64_t memberLocation = 0;
    bool hasMemberLocation = false;
    uint64_t bitOffset = 0;
    uint64_t bitSize = 0;
    uint64_t count = 0;
    bool hasCount = false;
    bool declaration = false;
    bool hasAddress = false;
    uint64_t address = 0;
    uint64_t next = 0;  // the entry after this one (its first child when it has any)
};

// The containers of the standard library whose insides are read by their layout.
enum class Container : char { None = 0, String = 's', Vector = 'v', Tree = 't', TreeMap = 'm', Hash = 'h',
    HashMap = 'k', List = 'l', Deque = 'd', Function = 'f', BitVector = 'b' };

Container ContainerOf(const std::string& qualified)
{
    static const std::pair<const char*, Container> known[] = {
        {"std::__cxx11::basic_string<", Container::String},
        {"std::vector<bool,", Container::BitVector},
        {"std::vector<", Container::Vector},
        {"std::set<", Container::Tree},
        {"std::multiset<", Container::Tree},
        {"std::map<", Container::TreeMap},
        {"std::multimap<", Container::TreeMap},
        {"std::unordered_set<", Container::Hash},
        {"std::unordered_multiset<", Container::Hash},
        {"std::unordered_map<", Container::HashMap},
        {"std::unordered_multimap<", Container::HashMap},
        {"std::__cxx11::list<", Container::List},
        {"std::deque<", Container::Deque},
        {"std::function<", Container::Function},
    };
    for (const auto& entry : known)
        if (qualified.compare(0, std::strlen(entry.first), entry.first) == 0)
            return entry.second;
    return Container::None;
}

// A cheap first look at a record's own name before its scope is joined to it.
bool MayBeContainer(const char* name)
{
    static const char* const starts[] = {"basic_string<", "vector<", "set<", "multiset<", "map<", "multimap<",
        "unordered_", "list<", "deque<", "function<"};
    for (const char* start : starts)
        if (std::strncmp(name, start, std::strlen(start)) == 0)
            return true;
    return false;
}

// A type as the comparison needs it.
struct Type {
    enum Kind { Unknown, Plain, Pointer, Record, Union, Array } kind = Unknown;
    uint64_t size = 0;
    size_t align = 1;
    Container container = Container::None;
    std::string name;
    struct Part {
        uint64_t offset;
        uint64_t bitOffset, bitSize;  // a bit field's place (bitSize 0 for a whole member)
        const Type* type;
    };
    std::vector<Part> parts;               // members and bases of a record
    std::vector<const Type*> parameters;   // a template's type arguments
    const Type* element = nullptr;         // an array's element
    uint64_t count = 0;                    // an array's length
};

}  // namespace

struct GlobalTypes::Reader {
    int fd = -1;
    const uint8_t* image = nullptr;
    size_t imageSize = 0;
    const uint8_t* info = nullptr;
    size_t infoSize = 0;
    const uint8_t* abbrev = nullptr;
    size_t abbrevSize = 0;
    const uint8_t* str = nullptr;
    size_t strSize = 0;
    const uint8_t* lineStr = nullptr;
    size_t lineStrSize = 0;

    std::vector<Unit> units;
    std::unordered_map<uint64_t, uint64_t> variables;      // link address -> variable entry
    std::unordered_map<uint64_t, Container> containers;    // record entry -> container kind
    // A class with virtual functions is described whole only where its first virtual function is
    // defined; elsewhere it is only declared. Its definition by name (0 when the name is taken by
    // records of different sizes); templates are described wherever they are used.
    std::unordered_map<std::string, std::pair<uint64_t, uint64_t>> definitions;  // name -> entry, size
    mutable std::map<uint64_t, std::vector<Abbrev>> abbrevTables;
    mutable std::unordered_map<uint64_t, std::unique_ptr<Type>> types;

    ~Reader()
    {
        if (image)
            munmap(const_cast<uint8_t*>(image), imageSize);
        if (fd >= 0)
            close(fd);
    }

    bool Map(std::string& reason)
    {
        fd = open("/proc/self/exe", O_RDONLY);
        struct stat status {};
        if (fd < 0 || fstat(fd, &status) != 0) {
            reason = "cannot open the test program";
            return false;
        }
        imageSize = static_cast<size_t>(status.st_size);
        void* mapped = mmap(nullptr, imageSize, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped == MAP_FAILED) {
            reason = "cannot map the test program";
            return false;
        }
        image = static_cast<const uint8_t*>(mapped);
        Elf64_Ehdr header;
        std::memcpy(&header, image, sizeof header);
        if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
            header.e_shoff + header.e_shnum * sizeof(Elf64_Shdr) > imageSize) {
            reason = "the test program is not a 64-bit ELF file";
            return false;
        }
        std::vector<Elf64_Shdr> sections(header.e_shnum);
        std::memcpy(sections.data(), image + header.e_shoff, sections.size() * sizeof(Elf64_Shdr));
        if (header.e_shstrndx >= sections.size())
            return false;
        const char* names = reinterpret_cast<const char*>(image + sections[header.e_shstrndx].sh_offset);
        for (const Elf64_Shdr& section : sections) {
            std::string name = names + section.sh_name;
            const uint8_t* data = image + section.sh_offset;
            if (section.sh_type == SHT_NOBITS || section.sh_offset + section.sh_size > imageSize)
                continue;
            if ((section.sh_flags & SHF_COMPRESSED) && name.compare(0, 7, ".debug_") == 0) {
                reason = "the debug information is compressed";
                return false;
            }
            if (name == ".debug_info")
                info = data, infoSize = section.sh_size;
            else if (name == ".debug_abbrev")
                abbrev = data, abbrevSize = section.sh_size;
            else if (name == ".debug_str")
                str = data, strSize = section.sh_size;
            else if (name == ".debug_line_str")
                lineStr = data, lineStrSize = section.sh_size;
        }
        if (!info || !abbrev) {
            reason = "the test program has no debug information";
            return false;
        }
        return true;
    }

    const std::vector<Abbrev>& AbbrevTable(uint64_t offset) const
    {
        auto found = abbrevTables.find(offset);
        if (found != abbrevTables.end())
            return found->second;
        std::vector<Abbrev>& table = abbrevTables[offset];
        const uint8_t* at = abbrev + offset;
        const uint8_t* end = abbrev + abbrevSize;
        while (at < end) {
            uint64_t code = ReadUleb(at);
            if (code == 0)
                break;
            Abbrev entry;
            entry.tag = ReadUleb(at);
            entry.children = *at++ != 0;
            for (;;) {
                uint64_t name = ReadUleb(at);
                uint64_t form = ReadUleb(at);
                if (name == 0 && form == 0)
                    break;
                int64_t implicit = form == 0x21 ? ReadSleb(at) : 0;
                entry.attrs.push_back({name, form, implicit});
            }
            if (table.size() <= code)
                table.resize(code + 1);
            table[code] = std::move(entry);
        }
        return table;
    }

    const Unit* UnitOf(uint64_t offset) const
    {
        auto after = std::upper_bound(units.begin(), units.end(), offset,
            [](uint64_t value, const Unit& unit) { return value < unit.start; });
        if (after == units.begin())
            return nullptr;
        const Unit& unit = *std::prev(after);
        return offset < unit.end ? &unit : nullptr;
    }

    const char* String(uint64_t form, uint64_t value, const uint8_t* inlineText) const
    {
        if (form == 0x08)
            return reinterpret_cast<const char*>(inlineText);
        if (form == 0x0e && str && value < strSize)
            return reinterpret_cast<const char*>(str + value);
        if (form == 0x1f && lineStr && value < lineStrSize)
            return reinterpret_cast<const char*>(lineStr + value);
        return nullptr;
    }

    // Reads the entry at `offset` of `unit`; false at a null entry (the end of a list of children)
    // or a form this does not know.
    bool ReadDie(const Unit& unit, uint64_t offset, Die& die) const
    {
        const uint8_t* at = info + offset;
        die = Die();
        die.offset = offset;
        uint64_t code = ReadUleb(at);
        if (code == 0) {
            die.next = static_cast<uint64_t>(at - info);
            return false;
        }
        const std::vector<Abbrev>& table = AbbrevTable(unit.abbrevOffset);
        if (code >= table.size())
            return false;
        const Abbrev& entry = table[code];
        die.tag = entry.tag;
        die.children = entry.children;
        for (const Abbrev::Attr& attr : entry.attrs) {
            uint64_t form = attr.form;
            if (form == 0x16)  // indirect
                form = ReadUleb(at);
            uint64_t value = 0;
            const uint8_t* text = nullptr;
            const uint8_t* block = nullptr;
            uint64_t blockSize = 0;
            bool reference = false;
            switch (form) {
            case 0x01: value = ReadFixed(at, unit.addressSize); break;
            case 0x03: blockSize = ReadFixed(at, 2); block = at; at += blockSize; break;
            case 0x04: blockSize = ReadFixed(at, 4); block = at; at += blockSize; break;
            case 0x05: value = ReadFixed(at, 2); break;
            case 0x06: value = ReadFixed(at, 4); break;
            case 0x07: value = ReadFixed(at, 8); break;
            case 0x08: text = at; at += std::strlen(reinterpret_cast<const char*>(at)) + 1; break;
            case 0x09: case 0x18: blockSize = ReadUleb(at); block = at; at += blockSize; break;
            case 0x0a: blockSize = *at++; block = at; at += blockSize; break;
            case 0x0b: case 0x11: case 0x25: case 0x29: value = ReadFixed(at, 1); reference = form == 0x11; break;
            case 0x0c: value = *at++; break;
            case 0x0d: value = static_cast<uint64_t>(ReadSleb(at)); break;
            case 0x0e: case 0x17: case 0x1c: case 0x1d: case 0x1f: case 0x28: case 0x2c: case 0x1f20: case 0x1f21:
                value = ReadFixed(at, 4); break;
            case 0x0f: case 0x1a: case 0x1b: case 0x22: case 0x23: case 0x1f01: case 0x1f02: value = ReadUleb(at); break;
            case 0x10: value = ReadFixed(at, 4); break;  // a reference from the section's start
            case 0x12: case 0x26: case 0x2a: value = ReadFixed(at, 2); reference = form == 0x12; break;
            case 0x27: case 0x2b: value = ReadFixed(at, 3); break;
            case 0x13: value = ReadFixed(at, 4); reference = true; break;
            case 0x14: value = ReadFixed(at, 8); reference = true; break;
            case 0x15: value = ReadUleb(at); reference = true; break;
            case 0x19: value = 1; break;
            case 0x1e: at += 16; break;
            case 0x20: case 0x24: value = ReadFixed(at, 8); break;
            case 0x21: value = static_cast<uint64_t>(attr.implicit); break;
            default: return false;
            }
            if (reference)
                value += unit.start;
            switch (attr.name) {
            case AT_name: die.name = String(form, value, text); break;
            case AT_byte_size: die.byteSize = value; die.hasByteSize = true; break;
            case AT_bit_size: die.bitSize = value; break;
            case AT_data_bit_offset: die.bitOffset = value; break;
            case AT_type: die.type = value; break;
            case AT_declared_by: case AT_abstract_origin: die.declaredBy = value; break;
            case AT_declaration: die.declaration = value != 0; break;
            case AT_count: die.count = value; die.hasCount = true; break;
            case AT_upper_bound: die.count = value + 1; die.hasCount = true; break;
            case AT_data_member_location:
                if (block) {  // an expression; only the constant offset form is written by the compilers
                    const uint8_t* op = block;
                    if (blockSize > 0 && *op == 0x23) {  // DW_OP_plus_uconst
                        ++op;
                        die.memberLocation = ReadUleb(op);
                        die.hasMemberLocation = true;
                    }
                } else {
                    die.memberLocation = value;
                    die.hasMemberLocation = true;
                }
                break;
            case AT_location:
                if (block && blockSize == 9 && block[0] == 0x03) {  // DW_OP_addr
                    std::memcpy(&die.address, block + 1, 8);
                    die.hasAddress = true;
                }
                break;
            default: break;
            }
        }
        die.next = static_cast<uint64_t>(at - info);
        return true;
    }

    // One pass over every entry: the units, the variables that have an address, and the records
    // that are standard containers (known by their scope and name, which only the walk sees).
    bool Scan(std::string& reason)
    {
        uint64_t offset = 0;
        while (offset + 11 <= infoSize) {
            Unit unit;
            unit.start = offset;
            const uint8_t* at = info + offset;
            uint64_t length = ReadFixed(at, 4);
            if (length >= 0xfffffff0) {
                reason = "64-bit debug information is not read";
                return false;
            }
            unit.end = offset + 4 + length;
            uint64_t version = ReadFixed(at, 2);
            uint64_t unitType = 1;
            if (version >= 5) {
                unitType = *at++;
                unit.addressSize = *at++;
                unit.abbrevOffset = ReadFixed(at, 4);
                if (unitType == 2 || unitType == 6)  // type unit: signature and type offset
                    at += 12;
                else if (unitType == 4 || unitType == 5)  // skeleton or split unit: its id
                    at += 8;
            } else {
                unit.abbrevOffset = ReadFixed(at, 4);
                unit.addressSize = *at++;
            }
            unit.firstDie = static_cast<uint64_t>(at - info);
            units.push_back(unit);
            offset = unit.end;
        }
        for (const Unit& unit : units) {
            uint64_t at = unit.firstDie;
            // The scope names of the open entries: a namespace's or record's name, else empty.
            std::vector<std::string> open;
            while (at < unit.end) {
                Die die;
                if (!ReadDie(unit, at, die)) {
                    if (die.next == 0) {
                        reason = "an unknown form in the debug information";
                        return false;
                    }
                    at = die.next;
                    if (!open.empty())
                        open.pop_back();
                    continue;
                }
                at = die.next;
                bool record = die.tag == TAG_structure_type || die.tag == TAG_class_type || die.tag == TAG_union_type;
                if (die.tag == TAG_variable && die.hasAddress && !variables.count(die.address))
                    variables[die.address] = die.offset;
                std::string name;
                if ((record || die.tag == TAG_namespace) && die.name) {
                    name = die.name;
                    if (record && !die.declaration && MayBeContainer(die.name)) {
                        std::string qualified;
                        for (const std::string& part : open)
                            if (!part.empty())
                                qualified += part + "::";
                        Container kind = ContainerOf(qualified + name);
                        if (kind != Container::None)
                            containers[die.offset] = kind;
                    }
                    if (record && !die.declaration && die.hasByteSize && !std::strchr(die.name, '<')) {
                        auto known = definitions.emplace(name, std::make_pair(die.offset, die.byteSize));
                        if (!known.second && known.first->second.second != die.byteSize)
                            known.first->second.first = 0;
                    }
                } else if (die.tag == TAG_namespace) {
                    name = "(anonymous namespace)";
                }
                if (die.children)
                    open.push_back(name);
            }
        }
        return true;
    }

    bool ReadAt(uint64_t offset, Die& die) const
    {
        const Unit* unit = UnitOf(offset);
        return unit && ReadDie(*unit, offset, die);
    }

    // The children of an entry, read one level deep (their own children skipped).
    std::vector<Die> Children(const Die& parent) const
    {
        std::vector<Die> result;
        if (!parent.children)
            return result;
        const Unit* unit = UnitOf(parent.offset);
        if (!unit)
            return result;
        uint64_t at = parent.next;
        int depth = 0;
        while (at < unit->end) {
            Die die;
            if (!ReadDie(*unit, at, die)) {
                if (die.next == 0)
                    break;
                at = die.next;
                if (depth == 0)
                    break;
                --depth;
                continue;
            }
            at = die.next;
            if (depth == 0)
                result.push_back(die);
            if (die.children)
                ++depth;
        }
        return result;
    }

    const Type* TypeAt(uint64_t offset, int depth = 0) const
    {
        auto found = types.find(offset);
        if (found != types.end())
            return found->second.get();
        std::unique_ptr<Type> made(new Type);
        Type* type = made.get();
        types[offset] = std::move(made);
        Die die;
        if (depth > 64 || offset == 0 || !ReadAt(offset, die))
            return type;
        if (die.name)
            type->name = die.name;
        switch (die.tag) {
        case TAG_typedef: case TAG_const_type: case TAG_volatile_type: case TAG_restrict_type: case TAG_atomic_type: {
            const Type* under = die.type ? TypeAt(die.type, depth + 1) : nullptr;
            if (under)
                *type = *under;
            break;
        }
        case TAG_base_type: case TAG_enumeration_type:
            type->kind = Type::Plain;
            type->size = die.byteSize;
            type->align = std::max<size_t>(1, std::min<size_t>(static_cast<size_t>(die.byteSize), 16));
            if (die.tag == TAG_enumeration_type && !die.hasByteSize && die.type)
                type->size = TypeAt(die.type, depth + 1)->size, type->align = TypeAt(die.type, depth + 1)->align;
            break;
        case TAG_pointer_type: case TAG_reference_type: case TAG_rvalue_reference_type:
            type->kind = Type::Pointer;
            type->size = die.hasByteSize ? die.byteSize : 8;
            type->align = 8;
            break;
        case TAG_ptr_to_member_type:
            type->kind = Type::Plain;
            type->size = die.hasByteSize ? die.byteSize : 16;
            type->align = 8;
            break;
        case TAG_array_type: {
            const Type* element = TypeAt(die.type, depth + 1);
            uint64_t count = 1;
            bool known = true;
            for (const Die& child : Children(die))
                if (child.tag == TAG_subrange_type) {
                    if (!child.hasCount)
                        known = false;
                    count *= child.count;
                }
            type->kind = known && element->kind != Type::Unknown ? Type::Array : Type::Unknown;
            type->element = element;
            type->count = count;
            type->size = count * element->size;
            type->align = element->align;
            break;
        }
        case TAG_structure_type: case TAG_class_type: case TAG_union_type: {
            if (die.declaration) {
                auto defined = die.name ? definitions.find(die.name) : definitions.end();
                if (defined != definitions.end() && defined->second.first != 0)
                    *type = *TypeAt(defined->second.first, depth + 1);
                break;
            }
            type->kind = die.tag == TAG_union_type ? Type::Union : Type::Record;
            type->size = die.byteSize;
            auto container = containers.find(offset);
            if (container != containers.end())
                type->container = container->second;
            for (const Die& child : Children(die)) {
                if (child.tag == TAG_template_type_param) {
                    type->parameters.push_back(TypeAt(child.type, depth + 1));
                    continue;
                }
                if (child.tag != TAG_member && child.tag != TAG_inheritance)
                    continue;
                // A static member has no place in the record (it is a global of its own).
                if (child.tag == TAG_member && child.declaration)
                    continue;
                const Type* part = TypeAt(child.type, depth + 1);
                type->align = std::max(type->align, part->align);
                uint64_t at = child.hasMemberLocation ? child.memberLocation : 0;
                if (child.bitSize) {
                    type->parts.push_back({0, child.hasMemberLocation ? at * 8 + child.bitOffset : child.bitOffset,
                        child.bitSize, part});
                } else {
                    type->parts.push_back({at, 0, 0, part});
                }
            }
            break;
        }
        default:
            break;  // a function type or something without a value of its own: unknown
        }
        return type;
    }

    const Type* VariableType(uint64_t linkAddress) const
    {
        auto found = variables.find(linkAddress);
        if (found == variables.end())
            return nullptr;
        uint64_t offset = found->second;
        for (int hops = 0; hops < 4 && offset; ++hops) {
            Die die;
            if (!ReadAt(offset, die))
                return nullptr;
            if (die.type)
                return TypeAt(die.type);
            offset = die.declaredBy;
        }
        return nullptr;
    }

    // The cache beside the program: the units, the variables and the container records, valid
    // for the program of this size and time.
    std::string CachePath() const
    {
        char path[4096];
        ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
        if (length <= 0)
            return std::string();
        return std::string(path, static_cast<size_t>(length)) + ".globaltypes";
    }

    std::string Stamp() const
    {
        struct stat status {};
        fstat(fd, &status);
        std::ostringstream stamp;
        stamp << "variables and types 2 of the program " << status.st_size << ' ' << status.st_mtim.tv_sec << ' ' << status.st_mtim.tv_nsec;
        return stamp.str();
    }

    bool ReadCache(const std::string& path)
    {
        std::ifstream in(path);
        std::string line;
        if (!std::getline(in, line) || line != Stamp())
            return false;
        char kind;
        while (in >> kind) {
            if (kind == 'U') {
                Unit unit;
                in >> unit.start >> unit.end >> unit.firstDie >> unit.abbrevOffset >> unit.addressSize;
                units.push_back(unit);
            } else if (kind == 'V') {
                uint64_t address, offset;
                in >> address >> offset;
                variables[address] = offset;
            } else if (kind == 'C') {
                uint64_t offset;
                char container;
                in >> offset >> container;
                containers[offset] = static_cast<Container>(container);
            } else if (kind == 'N') {
                uint64_t offset, size;
                std::string name;
                in >> offset >> size >> name;
                definitions[name] = std::make_pair(offset, size);
            } else if (kind == 'E') {
                return !units.empty();
            }
        }
        units.clear();
        variables.clear();
        containers.clear();
        definitions.clear();
        return false;
    }

    void WriteCache(const std::string& path) const
    {
        std::string temporary = path + "." + std::to_string(getpid());
        {
            std::ofstream out(temporary);
            out << Stamp() << '\n';
            for (const Unit& unit : units)
                out << "U " << unit.start << ' ' << unit.end << ' ' << unit.firstDie << ' ' << unit.abbrevOffset << ' '
                    << unit.addressSize << '\n';
            for (const auto& variable : variables)
                out << "V " << variable.first << ' ' << variable.second << '\n';
            for (const auto& container : containers)
                out << "C " << container.first << ' ' << static_cast<char>(container.second) << '\n';
            for (const auto& definition : definitions)
                if (definition.first.find_first_of(" \t\n") == std::string::npos)
                    out << "N " << definition.second.first << ' ' << definition.second.second << ' ' << definition.first
                        << '\n';
            out << "E\n";
        }
        std::rename(temporary.c_str(), path.c_str());
    }
};

namespace {

size_t AlignUp(size_t value, size_t align)
{
    return align > 1 ? (value + align - 1) / align * align : value;
}

// Writes a value of a known type; false (with the reason) where a part cannot be read.
class Describer {
public:
    explicit Describer(std::string& reason) : why(reason) {}

    bool Value(const Type* type, const unsigned char* at, std::string& out, int depth)
    {
        if (depth > 12) {
            why = "nested too deep";
            return false;
        }
        switch (type->kind) {
        case Type::Plain:
        case Type::Pointer:
        case Type::Union:  // which member is live is not known: its bytes
            out.append(reinterpret_cast<const char*>(at), type->size);
            return true;
        case Type::Array:
            for (uint64_t i = 0; i < type->count; ++i)
                if (!Value(type->element, at + i * type->element->size, out, depth + 1))
                    return false;
            return true;
        case Type::Record: {
            if (type->container != Container::None)
                return Container(type, at, out, depth);
            // Records that keep a lookup beside what they name: the picture a name was found as
            // (and the registry's generation it was found in) is filled on first use and checked
            // again after every registry reset, so only what they name is their value.
            size_t parts = type->parts.size();
            if (type->name == "ImageRef")
                parts = std::min<size_t>(parts, 1);  // the name
            else if (type->name == "ImageRefsByKey")
                parts = std::min<size_t>(parts, 2);  // the prefix and suffix
            for (size_t index = 0; index < parts; ++index) {
                const Type::Part& part = type->parts[index];
                if (part.bitSize) {
                    uint64_t bits = 0;
                    size_t first = part.bitOffset / 8, last = (part.bitOffset + part.bitSize + 7) / 8;
                    std::memcpy(&bits, at + first, std::min<size_t>(last - first, 8));
                    bits >>= part.bitOffset % 8;
                    if (part.bitSize < 64)
                        bits &= (uint64_t(1) << part.bitSize) - 1;
                    out.append(reinterpret_cast<const char*>(&bits), sizeof bits);
                } else if (!Value(part.type, at + part.offset, out, depth + 1)) {
                    return false;
                }
            }
            return true;
        }
        case Type::Unknown:
            break;
        }
        why = "a part of unknown type" + (type->name.empty() ? std::string() : " (" + type->name + ")");
        return false;
    }

private:
    std::string& why;

    template <typename T>
    static T Read(const unsigned char* at)
    {
        T value;
        std::memcpy(&value, at, sizeof value);
        return value;
    }

    static void Count(std::string& out, char kind, uint64_t count)
    {
        out.push_back(kind);
        out.append(reinterpret_cast<const char*>(&count), sizeof count);
    }

    bool Parameter(const Type* type, size_t index, const Type*& parameter)
    {
        if (type->parameters.size() <= index || type->parameters[index]->kind == Type::Unknown ||
            type->parameters[index]->size == 0) {
            why = "the element type of " + type->name + " is unknown";
            return false;
        }
        parameter = type->parameters[index];
        return true;
    }

    // A map's element: the key, then the value where a pair places it.
    bool Element(const Type* key, const Type* mapped, const unsigned char* at, std::string& out, int depth)
    {
        if (!Value(key, at, out, depth + 1))
            return false;
        return !mapped || Value(mapped, at + AlignUp(key->size, mapped->align), out, depth + 1);
    }

    bool Container(const Type* type, const unsigned char* at, std::string& out, int depth)
    {
        const Type* key = nullptr;
        const Type* mapped = nullptr;
        switch (type->container) {
        case Container::String: {
            uint64_t length = Read<uint64_t>(at + 8);
            Count(out, 's', length);
            out.append(Read<const char*>(at), length);
            return true;
        }
        case Container::Function:
            // Empty or not, and which kind of callable (the manager and invoker are per type).
            Count(out, 'f', Read<uint64_t>(at + 16));
            Count(out, 'f', Read<uint64_t>(at + 24));
            return true;
        case Container::BitVector: {
            auto start = Read<const uint64_t*>(at);
            auto startBit = Read<unsigned>(at + 8);
            auto finish = Read<const uint64_t*>(at + 16);
            auto finishBit = Read<unsigned>(at + 24);
            uint64_t bits = static_cast<uint64_t>(finish - start) * 64 + finishBit - startBit;
            Count(out, 'b', bits);
            for (uint64_t i = 0; i < bits; ++i)
                out.push_back(static_cast<char>('0' + ((start[(startBit + i) / 64] >> ((startBit + i) % 64)) & 1)));
            return true;
        }
        case Container::Vector: {
            if (!Parameter(type, 0, key))
                return false;
            auto begin = Read<const unsigned char*>(at);
            auto end = Read<const unsigned char*>(at + 8);
            uint64_t count = static_cast<uint64_t>(end - begin) / key->size;
            Count(out, 'v', count);
            for (uint64_t i = 0; i < count; ++i)
                if (!Value(key, begin + i * key->size, out, depth + 1))
                    return false;
            return true;
        }
        case Container::List: {
            if (!Parameter(type, 0, key))
                return false;
            Count(out, 'l', Read<uint64_t>(at + 16));
            size_t valueAt = AlignUp(16, key->align);
            uint64_t walked = 0;
            for (auto node = Read<const unsigned char*>(at); node && node != at && walked < (1u << 24); ++walked) {
                if (!Value(key, node + valueAt, out, depth + 1))
                    return false;
                node = Read<const unsigned char*>(node);
            }
            return true;
        }
        case Container::Deque: {
            if (!Parameter(type, 0, key))
                return false;
            // The start and finish iterators (element, block's first, block's end, block in the
            // map) follow the map and its size; each block holds 512 bytes of elements, or one.
            const size_t block = key->size < 512 ? 512 / key->size * key->size : key->size;
            auto cur = Read<const unsigned char*>(at + 16);
            auto last = Read<const unsigned char*>(at + 32);
            auto node = Read<const unsigned char* const*>(at + 40);
            auto finish = Read<const unsigned char*>(at + 48);
            std::string elements;
            uint64_t count = 0;
            while (cur && cur != finish && count < (1u << 24)) {
                if (!Value(key, cur, elements, depth + 1))
                    return false;
                ++count;
                cur += key->size;
                if (cur == last) {
                    cur = *++node;
                    last = cur + block;
                }
            }
            Count(out, 'd', count);
            out += elements;
            return true;
        }
        case Container::Tree:
        case Container::TreeMap: {
            if (!Parameter(type, 0, key) || (type->container == Container::TreeMap && !Parameter(type, 1, mapped)))
                return false;
            // The tree's header (colour, root, leftmost, rightmost) and count close the record.
            const unsigned char* header = at + type->size - 40;
            Count(out, 't', Read<uint64_t>(header + 32));
            size_t valueAt = AlignUp(32, mapped ? std::max(key->align, mapped->align) : key->align);
            return Tree(Read<const unsigned char*>(header + 8), key, mapped, valueAt, out, depth, 0);
        }
        case Container::Hash:
        case Container::HashMap: {
            if (!Parameter(type, 0, key) || (type->container == Container::HashMap && !Parameter(type, 1, mapped)))
                return false;
            if (type->size != 56) {
                why = type->name + " has a hash or comparison that holds state";
                return false;
            }
            Count(out, 'h', Read<uint64_t>(at + 24));
            size_t valueAt = AlignUp(8, mapped ? std::max(key->align, mapped->align) : key->align);
            // The order of the nodes follows the buckets, which a refill may size differently.
            std::vector<std::string> elements;
            uint64_t walked = 0;
            for (auto node = Read<const unsigned char*>(at + 16); node && walked < (1u << 24); ++walked) {
                std::string element;
                if (!Element(key, mapped, node + valueAt, element, depth))
                    return false;
                elements.push_back(std::move(element));
                node = Read<const unsigned char*>(node);
            }
            std::sort(elements.begin(), elements.end());
            for (const std::string& element : elements) {
                Count(out, 'e', element.size());
                out += element;
            }
            return true;
        }
        case Container::None:
            break;
        }
        return false;
    }

    bool Tree(const unsigned char* node, const Type* key, const Type* mapped, size_t valueAt, std::string& out,
        int depth, int height)
    {
        if (!node)
            return true;
        if (height > 128) {
            why = "a tree too deep to be a tree";
            return false;
        }
        return Tree(Read<const unsigned char*>(node + 16), key, mapped, valueAt, out, depth, height + 1) &&
               Element(key, mapped, node + valueAt, out, depth) &&
               Tree(Read<const unsigned char*>(node + 24), key, mapped, valueAt, out, depth, height + 1);
    }
};

}  // namespace

GlobalTypes::GlobalTypes() = default;
GlobalTypes::~GlobalTypes() = default;

bool GlobalTypes::Load(std::string& reason)
{
    reader.reset(new Reader);
    if (!reader->Map(reason))
        return false;
    const std::string cache = reader->CachePath();
    if (cache.empty() || !reader->ReadCache(cache)) {
        if (!reader->Scan(reason))
            return false;
        if (!cache.empty())
            reader->WriteCache(cache);
    }
    if (reader->variables.empty()) {
        reason = "the debug information names no variable (built with line tables only)";
        return false;
    }
    return true;
}

bool GlobalTypes::Describe(uint64_t linkAddress, const unsigned char* address, std::string& out, std::string& why) const
{
    if (!reader) {
        why = "no debug information read";
        return false;
    }
    const Type* type = reader->VariableType(linkAddress);
    if (!type) {
        why = "not in the debug information";
        return false;
    }
    out.clear();
    return Describer(why).Value(type, address, out, 0);
}

}  // namespace test_support
