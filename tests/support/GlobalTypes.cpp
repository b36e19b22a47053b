/*
 * Turns the memory of the running program's global variables into byte strings that can be
 * compared by value. Load opens the program's own debug information and fills three maps
 * (variables by link address, standard containers, record definitions), from a cache file beside
 * the program when its stamp matches and by a full scan otherwise. Describe then looks up a
 * variable's entry, has its type built on demand as a tree of Type nodes, and lets Describer walk
 * that tree over the live memory. Plain pointers are written as addresses and not followed, while
 * the listed containers are read by the memory layout of libstdc++ on a 64-bit platform. Load has
 * to succeed before Describe can give a value.
 */
#include "support/GlobalTypes.h"

#include <dwarf.h>
#include <elfutils/libdw.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <vector>

namespace test_support {
namespace {

// The containers of the standard library whose insides are read by their layout.
enum class Container : char { None = 0, String = 's', Vector = 'v', Tree = 't', TreeMap = 'm', Hash = 'h',
    // The letters are also what the cache file stores for a container record, so changing one
    // without changing the text in Stamp would make an existing cache be read with the wrong
    // kinds.
    HashMap = 'k', List = 'l', Deque = 'd', Function = 'f', BitVector = 'b' };

// Takes the fully scoped name and compares prefixes, so the template arguments after the opening
// bracket play no part, except for bool vectors.
Container ContainerOf(const std::string& qualified)
{
    // The first match wins, so the entry for std::vector<bool, has to stay ahead of the general
    // std::vector<. Behind it, a packed bit vector would be read as a vector of whole elements.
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
    // Names are matched from their first letter, so "multiset<" needs its own entry beside "set<",
    // while "unordered_" covers the four hashed containers at once. A container added to
    // ContainerOf has to be added here too, or Walk will not ask about it.
    static const char* const starts[] = {"basic_string<", "vector<", "set<", "multiset<", "map<", "multimap<",
        "unordered_", "list<", "deque<", "function<"};
    for (const char* start : starts)
        if (std::strncmp(name, start, std::strlen(start)) == 0)
            return true;
    return false;
}

// A type as the comparison needs it.
struct Type {
    // Unknown is the starting state, so a type that could not be resolved makes Describer fail
    // with a reason instead of contributing no bytes unnoticed.
    enum Kind { Unknown, Plain, Pointer, Record, Union, Array } kind = Unknown;
    uint64_t size = 0;
    // Derived from the parts and not read from the debug information. It serves to find where a
    // value lies inside a container's node or a pair.
    size_t align = 1;
    Container container = Container::None;
    std::string name;
    struct Part {
        // Bytes from the start of the record for a whole member; a bit field leaves this 0 and
        // uses bitOffset, counted in bits from the same start.
        uint64_t offset;
        uint64_t bitOffset, bitSize;  // a bit field's place (bitSize 0 for a whole member)
        const Type* type;
    };
    std::vector<Part> parts;               // members and bases of a record
    // In the order of the template's type parameters, so a map has its key at 0 and its mapped
    // type at 1. They point into Reader::types and may still be unfilled while a type that
    // contains itself is being built.
    std::vector<const Type*> parameters;   // a template's type arguments
    const Type* element = nullptr;         // an array's element
    uint64_t count = 0;                    // an array's length
};

}  // namespace

// The debug information is read with libdw; what is kept of it is the entries' offsets, which
// stay valid for the program's file (and so can be cached beside it).
struct GlobalTypes::Reader {
    int fd = -1;
    Dwarf* dwarf = nullptr;

    std::unordered_map<uint64_t, uint64_t> variables;      // link address -> variable entry
    std::unordered_map<uint64_t, Container> containers;    // record entry -> container kind
    // A class with virtual functions is described whole only where its first virtual function is
    // defined; elsewhere it is only declared. Its definition by name (0 when the name is taken by
    // records of different sizes); templates are described wherever they are used.
    std::unordered_map<std::string, std::pair<uint64_t, uint64_t>> definitions;  // name -> entry, size
    // Filled by const methods as types are asked for, hence mutable. The Type objects point at one
    // another, and holding each by unique_ptr keeps its address fixed when the map rehashes.
    mutable std::unordered_map<uint64_t, std::unique_ptr<Type>> types;

    // The libdw handle reads through the descriptor and does not own it, so it is ended first and
    // the descriptor closed after. Both checks let a Reader whose Open failed halfway be destroyed
    // as well.
    ~Reader()
    {
        if (dwarf)
            dwarf_end(dwarf);
        if (fd >= 0)
            close(fd);
    }

    bool Open(std::string& reason)
    {
        // This link names the running program whatever the working directory or the path it was
        // started by, so the entries read belong to the code that is executing.
        fd = open("/proc/self/exe", O_RDONLY);
        if (fd < 0) {
            reason = "cannot open the test program";
            return false;
        }
        dwarf = dwarf_begin(fd, DWARF_C_READ);
        if (!dwarf) {
            reason = std::string("the test program has no debug information (") + dwarf_errmsg(-1) + ")";
            return false;
        }
        return true;
    }

    // Reads through dwarf_attr_integrate, which also looks at the entry that this one specifies or
    // is a copy of. On failure `value` is left as it was, and callers rely on that by starting it
    // at 0.
    static bool Unsigned(Dwarf_Die* die, unsigned name, uint64_t& value)
    {
        Dwarf_Attribute attribute;
        Dwarf_Word word = 0;
        if (!dwarf_attr_integrate(die, name, &attribute) || dwarf_formudata(&attribute, &word) != 0)
            return false;
        value = word;
        return true;
    }

    // Looks at the entry itself and not at what it refers to. With the integrating lookup, a
    // definition written outside its class would inherit the declaration flag of the entry it
    // completes and be taken for a mere declaration.
    static bool Flag(Dwarf_Die* die, unsigned name)
    {
        Dwarf_Attribute attribute;
        bool flag = false;
        return dwarf_attr(die, name, &attribute) && dwarf_formflag(&attribute, &flag) == 0 && flag;
    }

    // The entry an attribute refers to, as an offset in the section (0 when there is none).
    static uint64_t Reference(Dwarf_Die* die, unsigned name)
    {
        Dwarf_Attribute attribute;
        Dwarf_Die target;
        if (!dwarf_attr(die, name, &attribute) || !dwarf_formref_die(&attribute, &target))
            return 0;
        return dwarf_dieoffset(&target);
    }

    // The fixed address of a variable (a location that is only DW_OP_addr).
    static bool Address(Dwarf_Die* die, uint64_t& address)
    {
        // Locals on the stack or in registers and thread-local variables are described by other
        // operations, so they fail this test and stay out of the variables map. The address is the
        // one given at link time, before the program is moved to where it was loaded.
        Dwarf_Attribute attribute;
        Dwarf_Op* ops = nullptr;
        size_t count = 0;
        if (!dwarf_attr(die, DW_AT_location, &attribute) || dwarf_getlocation(&attribute, &ops, &count) != 0 ||
            count != 1 || ops[0].atom != DW_OP_addr)
            return false;
        address = ops[0].number;
        return true;
    }

    // A member's place: a constant, or the one expression the compilers write for it.
    static bool MemberLocation(Dwarf_Die* die, uint64_t& offset)
    {
        Dwarf_Attribute attribute;
        if (!dwarf_attr(die, DW_AT_data_member_location, &attribute))
            return false;
        Dwarf_Word word = 0;
        // The constant form is tried first; the expression form adds its number to the record's
        // address, so that number is the offset too. If neither fits, `offset` keeps the caller's
        // value.
        if (dwarf_formudata(&attribute, &word) == 0) {
            offset = word;
            return true;
        }
        Dwarf_Op* ops = nullptr;
        size_t count = 0;
        if (dwarf_getlocation(&attribute, &ops, &count) == 0 && count == 1 && ops[0].atom == DW_OP_plus_uconst) {
            offset = ops[0].number;
            return true;
        }
        return false;
    }

    // Every entry under `parent`, depth first: the variables that have an address, the records
    // that are standard containers (known by their scope and name, which only the walk sees) and
    // the records' definitions by name.
    void Walk(Dwarf_Die* parent, std::vector<std::string>& scope)
    {
        Dwarf_Die child;
        if (dwarf_child(parent, &child) != 0)
            return;
        do {
            int tag = dwarf_tag(&child);
            const char* name = dwarf_diename(&child);
            bool record = tag == DW_TAG_structure_type || tag == DW_TAG_class_type || tag == DW_TAG_union_type;
            uint64_t address = 0;
            // The first entry seen for an address is kept. Since the walk enters functions as
            // well, a function's static variables are found along with the globals.
            if (tag == DW_TAG_variable && Address(&child, address) && !variables.count(address))
                variables[address] = dwarf_dieoffset(&child);
            std::string part;
            if ((record || tag == DW_TAG_namespace) && name) {
                part = name;
                bool declaration = Flag(&child, DW_AT_declaration);
                // Joining the scope costs string work for every record, so the cheap look at the
                // bare name comes first. Declarations are passed over because they have no members
                // or parameters to read.
                if (record && !declaration && MayBeContainer(name)) {
                    std::string qualified;
                    // Entries that are neither named records nor namespaces push an empty part,
                    // which is skipped here. A basic_string inside namespace std and its inline
                    // namespace __cxx11 thus joins to "std::__cxx11::basic_string<...", the form
                    // ContainerOf expects.
                    for (const std::string& outer : scope)
                        if (!outer.empty())
                            qualified += outer + "::";
                    Container kind = ContainerOf(qualified + part);
                    if (kind != Container::None)
                        containers[dwarf_dieoffset(&child)] = kind;
                }
                uint64_t size = 0;
                // The key is the bare name without its scope. Names with a template bracket are
                // left out, as templates are described where they are used.
                if (record && !declaration && !std::strchr(name, '<') && Unsigned(&child, DW_AT_byte_size, size)) {
                    auto known = definitions.emplace(part, std::make_pair(dwarf_dieoffset(&child), size));
                    // A second record of the same name but another size makes the name ambiguous.
                    // The entry becomes 0 and stays so, since emplace does not replace it, and
                    // TypeAt then leaves declarations of that name unresolved.
                    if (!known.second && known.first->second.second != size)
                        known.first->second.first = 0;
                }
            } else if (tag == DW_TAG_namespace) {
                part = "(anonymous namespace)";
            }
            if (dwarf_haschildren(&child)) {
                // Pushed even when empty, so that the pop below always matches it and the scope is
                // the same again for the next sibling.
                scope.push_back(part);
                Walk(&child, scope);
                scope.pop_back();
            }
        } while (dwarf_siblingof(&child, &child) == 0);
    }

    bool Scan(std::string& reason)
    {
        Dwarf_Off offset = 0, next = 0;
        size_t headerSize = 0;
        bool any = false;
        // Compilation units lie one after another in the section: `next` is where the following
        // one starts, and a unit's first entry comes right after its header. The loop ends when
        // libdw reports no further unit.
        while (dwarf_nextcu(dwarf, offset, &next, &headerSize, nullptr, nullptr, nullptr) == 0) {
            Dwarf_Die unit;
            if (dwarf_offdie(dwarf, offset + headerSize, &unit)) {
                std::vector<std::string> scope;
                Walk(&unit, scope);
                any = true;
            }
            offset = next;
        }
        if (!any)
            reason = "the test program has no debug information";
        return any;
    }

    // The children of an entry, one level deep.
    static std::vector<Dwarf_Die> Children(Dwarf_Die* parent)
    {
        std::vector<Dwarf_Die> result;
        Dwarf_Die child;
        if (dwarf_child(parent, &child) != 0)
            return result;
        do
            result.push_back(child);
        while (dwarf_siblingof(&child, &child) == 0);
        return result;
    }

    // Builds the type of the entry at `offset` once and returns the same object from then on. The
    // result is never null: an entry that is missing, cannot be read or lies too many references
    // deep gives a Type of kind Unknown.
    const Type* TypeAt(uint64_t offset, int depth = 0) const
    {
        auto found = types.find(offset);
        if (found != types.end())
            return found->second.get();
        std::unique_ptr<Type> made(new Type);
        Type* type = made.get();
        // Stored before it is filled, so a type that leads back to itself finds this object
        // instead of recursing without end. For a Node holding a std::vector<Node>, the vector's
        // parameter points at the Node still being built, which is complete by the time a value is
        // described.
        types[offset] = std::move(made);
        Dwarf_Die die;
        if (depth > 64 || offset == 0 || !dwarf_offdie(dwarf, offset, &die))
            return type;
        if (const char* name = dwarf_diename(&die))
            type->name = name;
        uint64_t byteSize = 0;
        const bool hasByteSize = Unsigned(&die, DW_AT_byte_size, byteSize);
        const uint64_t under = Reference(&die, DW_AT_type);
        switch (dwarf_tag(&die)) {
        case DW_TAG_typedef: case DW_TAG_const_type: case DW_TAG_volatile_type: case DW_TAG_restrict_type:
        case DW_TAG_atomic_type:
            // The copy takes over the name as well, so a record reached through an alias or const
            // still carries its own name, which Describer compares. With nothing underneath, as
            // for const void, the type stays Unknown.
            if (under)
                *type = *TypeAt(under, depth + 1);
            break;
        case DW_TAG_base_type: case DW_TAG_enumeration_type:
            type->kind = Type::Plain;
            type->size = byteSize;
            // Natural alignment: a type of 1, 4 or 8 bytes is aligned to its size, capped at 16.
            // The lower bound of 1 covers an entry that gives no size.
            type->align = std::max<size_t>(1, std::min<size_t>(static_cast<size_t>(byteSize), 16));
            if (dwarf_tag(&die) == DW_TAG_enumeration_type && !hasByteSize && under)
                type->size = TypeAt(under, depth + 1)->size, type->align = TypeAt(under, depth + 1)->align;
            break;
        case DW_TAG_pointer_type: case DW_TAG_reference_type: case DW_TAG_rvalue_reference_type:
            // What the pointer leads to is not looked up. That keeps linked records from pulling
            // in further types and matches Describer, which writes just the address.
            type->kind = Type::Pointer;
            type->size = hasByteSize ? byteSize : 8;
            type->align = 8;
            break;
        case DW_TAG_ptr_to_member_type:
            type->kind = Type::Plain;
            type->size = hasByteSize ? byteSize : 16;
            type->align = 8;
            break;
        case DW_TAG_array_type: {
            const Type* element = TypeAt(under, depth + 1);
            uint64_t count = 1;
            bool known = true;
            // Each dimension is a subrange child and the lengths are multiplied into one flat
            // count. An upper bound is the last index, hence the + 1: int[2][3] given with bounds
            // 1 and 2 yields 2 * 3 = 6 elements. A dimension without either attribute leaves the
            // whole array Unknown.
            for (Dwarf_Die& child : Children(&die)) {
                if (dwarf_tag(&child) != DW_TAG_subrange_type)
                    continue;
                uint64_t length = 0;
                if (Unsigned(&child, DW_AT_count, length))
                    count *= length;
                else if (Unsigned(&child, DW_AT_upper_bound, length))
                    count *= length + 1;
                else
                    known = false;
            }
            type->kind = known && element->kind != Type::Unknown ? Type::Array : Type::Unknown;
            type->element = element;
            type->count = count;
            type->size = count * element->size;
            type->align = element->align;
            break;
        }
        case DW_TAG_structure_type: case DW_TAG_class_type: case DW_TAG_union_type: {
            if (Flag(&die, DW_AT_declaration)) {
                // A declaration has no members, so the definition found by name stands in for it.
                // Where the name is missing or marked ambiguous by a 0, the type stays Unknown and
                // Describe reports it by name instead of reading memory with another record's
                // layout.
                auto defined = type->name.empty() ? definitions.end() : definitions.find(type->name);
                if (defined != definitions.end() && defined->second.first != 0)
                    *type = *TypeAt(defined->second.first, depth + 1);
                break;
            }
            type->kind = dwarf_tag(&die) == DW_TAG_union_type ? Type::Union : Type::Record;
            type->size = byteSize;
            // Containers are known by the offset of their entry, because the scope needed to
            // recognise them is not at hand here.
            auto container = containers.find(offset);
            if (container != containers.end())
                type->container = container->second;
            for (Dwarf_Die& child : Children(&die)) {
                int tag = dwarf_tag(&child);
                if (tag == DW_TAG_template_type_parameter) {
                    // Type parameters alone are collected; a value parameter has another tag and
                    // does not shift the indices that Describer uses.
                    type->parameters.push_back(TypeAt(Reference(&child, DW_AT_type), depth + 1));
                    continue;
                }
                if (tag != DW_TAG_member && tag != DW_TAG_inheritance)
                    continue;
                // A static member has no place in the record (it is a global of its own).
                if (tag == DW_TAG_member && Flag(&child, DW_AT_declaration))
                    continue;
                const Type* part = TypeAt(Reference(&child, DW_AT_type), depth + 1);
                // The strictest part decides: a record of a char and a double gets 8. Bases count
                // like members.
                type->align = std::max(type->align, part->align);
                uint64_t at = 0, bitSize = 0, bitOffset = 0;
                const bool placed = MemberLocation(&child, at);
                if (Unsigned(&child, DW_AT_bit_size, bitSize) && bitSize) {
                    Unsigned(&child, DW_AT_data_bit_offset, bitOffset);
                    // Both offsets are brought to bits from the start of the record. A field given
                    // by byte location 4 and bit offset 3 is stored as 4 * 8 + 3 = 35, the same as
                    // one given directly as data bit offset 35.
                    type->parts.push_back({0, placed ? at * 8 + bitOffset : bitOffset, bitSize, part});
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

    // Gives null for an address that Walk did not record or whose entries name no type, which
    // Describe reports as not being in the debug information.
    const Type* VariableType(uint64_t linkAddress) const
    {
        auto found = variables.find(linkAddress);
        if (found == variables.end())
            return nullptr;
        uint64_t offset = found->second;
        // A definition out of its class or an inlined copy names its type on the declaration.
        for (int hops = 0; hops < 4 && offset; ++hops) {
            // For a static member defined outside its class, the first round finds no type and
            // moves to the declaration through the specification; the second round finds the type
            // there. The bound on hops ends a chain that would lead in circles.
            Dwarf_Die die;
            if (!dwarf_offdie(dwarf, offset, &die))
                return nullptr;
            if (uint64_t type = Reference(&die, DW_AT_type))
                return TypeAt(type);
            offset = Reference(&die, DW_AT_specification);
            if (!offset)
                offset = Reference(&die, DW_AT_abstract_origin);
        }
        return nullptr;
    }

    // The cache beside the program: the variables, the container records and the definitions,
    // valid for the program of this size and time.
    std::string CachePath() const
    {
        char path[4096];
        ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
        if (length <= 0)
            return std::string();
        // readlink does not terminate what it writes, so the length it returns sets the end of the
        // string. An empty result means no cache is used, neither read nor written.
        return std::string(path, static_cast<size_t>(length)) + ".globaltypes";
    }

    // Needs the descriptor from Open. ReadCache compares the whole line, so a rebuilt program or a
    // changed wording here makes an older cache be refused; change the wording whenever the format
    // of the records or the rules of Walk change.
    std::string Stamp() const
    {
        struct stat status {};
        fstat(fd, &status);
        std::ostringstream stamp;
        stamp << "variables and types 3 of the program " << status.st_size << ' ' << status.st_mtim.tv_sec << ' ' << status.st_mtim.tv_nsec;
        return stamp.str();
    }

    // Succeeds when the stamp matches, the closing E record is reached and at least one variable
    // was read. A file that ends before its E has its entries dropped again, so that the scan that
    // follows starts from empty maps.
    bool ReadCache(const std::string& path)
    {
        std::ifstream in(path);
        std::string line;
        if (!std::getline(in, line) || line != Stamp())
            return false;
        char kind;
        while (in >> kind) {
            if (kind == 'V') {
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
                return !variables.empty();
            }
        }
        variables.clear();
        containers.clear();
        definitions.clear();
        return false;
    }

    void WriteCache(const std::string& path) const
    {
        // Written under a name of this process and then renamed over the real one, so test
        // programs running at the same time do not write into each other's file and a reader finds
        // either the old cache or the new one.
        std::string temporary = path + "." + std::to_string(getpid());
        {
            std::ofstream out(temporary);
            out << Stamp() << '\n';
            for (const auto& variable : variables)
                out << "V " << variable.first << ' ' << variable.second << '\n';
            for (const auto& container : containers)
                out << "C " << container.first << ' ' << static_cast<char>(container.second) << '\n';
            for (const auto& definition : definitions)
                if (definition.first.find_first_of(" \t\n") == std::string::npos)
                    out << "N " << definition.second.first << ' ' << definition.second.second << ' ' << definition.first
                        << '\n';
            // Marks the file as complete and therefore has to be written last. The block around
            // the stream closes it, and so flushes it, before the rename.
            out << "E\n";
        }
        std::rename(temporary.c_str(), path.c_str());
    }
};

namespace {

// Rounds up to the next multiple: 5 with an alignment of 8 gives (5 + 7) / 8 * 8 = 8, while 8
// stays 8. An alignment of 0 or 1 returns the value as it is.
size_t AlignUp(size_t value, size_t align)
{
    return align > 1 ? (value + align - 1) / align * align : value;
}

// Writes a value of a known type; false (with the reason) where a part cannot be read.
class Describer {
public:
    explicit Describer(std::string& reason) : why(reason) {}

    // Appends the value's bytes to `out`, going through records part by part so that the padding
    // between members, which may hold anything, does not enter the comparison. On failure `out`
    // keeps what was written so far and is not to be used.
    bool Value(const Type* type, const unsigned char* at, std::string& out, int depth)
    {
        // Bounds containers that hold their own kind. With a Node holding a std::vector<Node>,
        // each generation costs two levels (member, then element), so Nodes six generations down
        // stand at 12 and their vector member at 13 is refused, even when empty.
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
            // These counts rest on the order in which the records declare their members, which is
            // the order of parts. A member placed ahead of the name or the prefix and suffix would
            // be compared in their stead.
            if (type->name == "ImageRef")
                parts = std::min<size_t>(parts, 1);  // the name
            else if (type->name == "ImageRefsByKey")
                parts = std::min<size_t>(parts, 2);  // the prefix and suffix
            for (size_t index = 0; index < parts; ++index) {
                const Type::Part& part = type->parts[index];
                if (part.bitSize) {
                    uint64_t bits = 0;
                    // The bytes that hold the field are copied, shifted down and masked. For bit
                    // offset 35 and size 3, first is 4 and last is (35 + 3 + 7) / 8 = 5, so one
                    // byte is copied, shifted by 3 and cut to its low three bits.
                    size_t first = part.bitOffset / 8, last = (part.bitOffset + part.bitSize + 7) / 8;
                    std::memcpy(&bits, at + first, std::min<size_t>(last - first, 8));
                    bits >>= part.bitOffset % 8;
                    // Shifting a 64-bit one by 64 is undefined in C++, so a field of full width
                    // skips the mask.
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

    // Puts a letter and a length ahead of a container's contents. Without them, the vectors {1}
    // and {2, 3} side by side would give the same bytes as {1, 2} and {3}.
    static void Count(std::string& out, char kind, uint64_t count)
    {
        out.push_back(kind);
        out.append(reinterpret_cast<const char*>(&count), sizeof count);
    }

    bool Parameter(const Type* type, size_t index, const Type*& parameter)
    {
        // Checked when a value is read and not in TypeAt, where the parameter may still be half
        // built. Refusing size 0 also protects the divisions by the element's size in the vector
        // and deque cases.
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
        // The mapped value starts at the first fitting place after the key: a char key with an int
        // value puts the int at AlignUp(1, 4) = 4. Sets pass no mapped type and end with the key.
        return !mapped || Value(mapped, at + AlignUp(key->size, mapped->align), out, depth + 1);
    }

    // Writes what a container holds and leaves out how it holds it: capacities, block addresses,
    // bucket counts and node addresses may differ between two equal values. Its elements go back
    // through Value, so containers nest.
    bool Container(const Type* type, const unsigned char* at, std::string& out, int depth)
    {
        const Type* key = nullptr;
        const Type* mapped = nullptr;
        switch (type->container) {
        case Container::String: {
            // The data pointer is at 0 and the length at 8. The pointer is followed whether the
            // text sits in the string's own short buffer or on the heap, so equal texts give equal
            // bytes.
            uint64_t length = Read<uint64_t>(at + 8);
            Count(out, 's', length);
            out.append(Read<const char*>(at), length);
            return true;
        }
        // The first 16 bytes hold the callable or a pointer to it and are not written, so what it
        // captured is not part of the comparison.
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
            // Each end is a word pointer with a bit number. When finish is one word past start,
            // with startBit 0 and finishBit 6, that makes 64 + 6 - 0 = 70 bits.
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
            // The pointers are to bytes, so the distance is divided by the element's size: 24
            // bytes of 8-byte elements are 3. An empty vector with null pointers gives 0.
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
            // The list is a ring closed by the header inside the object itself, so the walk ends
            // on meeting `at` again. That works for the list where it lives and not for a copy of
            // its bytes elsewhere. The cap on steps stops a damaged ring from running forever.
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
            // Collected apart because the count, which goes first in the output, is known only
            // after the walk.
            std::string elements;
            uint64_t count = 0;
            while (cur && cur != finish && count < (1u << 24)) {
                if (!Value(key, cur, elements, depth + 1))
                    return false;
                ++count;
                cur += key->size;
                // The step to the next block comes before the loop compares with finish, since a
                // deque whose last block is just full has its finish at the start of the next one.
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
            // A node opens with 32 bytes of colour and three links, and the element follows at the
            // next place that suits its alignment. For a map that is the stricter of key and
            // value, as for the pair it stores.
            size_t valueAt = AlignUp(32, mapped ? std::max(key->align, mapped->align) : key->align);
            return Tree(Read<const unsigned char*>(header + 8), key, mapped, valueAt, out, depth, 0);
        }
        case Container::Hash:
        case Container::HashMap: {
            if (!Parameter(type, 0, key) || (type->container == Container::HashMap && !Parameter(type, 1, mapped)))
                return false;
            // The offsets below hold for a table whose hash and comparison take no room, which
            // makes 56 bytes. Any other size is refused rather than read at shifted places.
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
            // Sorting the finished byte strings gives one order for equal contents, whatever the
            // buckets. The length ahead of each element keeps neighbours of different lengths from
            // running together.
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

    // Visits left subtree, element, right subtree, so the output follows the container's own order
    // and not the shape or colours that earlier insertions left behind. `height` is counted apart
    // from `depth`, so a large map does not use up the nesting limit.
    bool Tree(const unsigned char* node, const Type* key, const Type* mapped, size_t valueAt, std::string& out,
        int depth, int height)
    {
        if (!node)
            return true;
        // A red-black tree of n nodes is at most about 2 * log2(n + 1) high, so a sound tree that
        // fits in a 64-bit memory does not get past this bound.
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

// Defined here, where Reader is a complete type, because destroying the reader needs its
// definition.
GlobalTypes::GlobalTypes() = default;
GlobalTypes::~GlobalTypes() = default;

// Starts with a fresh Reader, so a repeated call drops the types built before. A missing, stale or
// incomplete cache is no failure: the program is scanned and the cache written anew. On false,
// `reason` says what was lacking.
bool GlobalTypes::Load(std::string& reason)
{
    reader.reset(new Reader);
    if (!reader->Open(reason))
        return false;
    const std::string cache = reader->CachePath();
    if (cache.empty() || !reader->ReadCache(cache)) {
        if (!reader->Scan(reason))
            return false;
        if (!cache.empty())
            reader->WriteCache(cache);
    }
    // Units may be present and still name no variable, in which case Scan has succeeded and this
    // check is what reports the failure.
    if (reader->variables.empty()) {
        reason = "the debug information names no variable (built with line tables only)";
        return false;
    }
    return true;
}

// The two addresses differ when the program is loaded away from its link address: `linkAddress`
// finds the type and `address` is where the bytes are read. `out` is cleared once the type is
// known, and after a false return `why` holds the reason.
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
