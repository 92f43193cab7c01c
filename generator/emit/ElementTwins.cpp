// SPDX-License-Identifier: Apache-2.0
#include "generator/emit/ElementTwins.h"

#include "generator/emit/TextBuffer.h"
#include "generator/model/StructLayout.h"

#include <algorithm>

// Collects the struct's element members that are single, named and not wildcards, then sorts them
// by local name and then by namespace. Each run of equal name and namespace with two or more
// members becomes twins. Example: members a, b, a sort to a, a, b; the run of a gives place 0 of 2
// and place 1 of 2, and b is no twin.
bool CElementTwins::read(const CStructDef& def)
{
    // Both lists are cleared so that placeOf answers only for the struct read last.
    sorted_.clear();
    twins_.clear();
    for (const CStructMember& member : def.members) {
        if (member.origin == CStructMember::Element && !member.isArray() && !member.wildcard && member.xmlName != "*")
            sorted_.push_back(&member);
    }
    // Fewer than two single elements cannot share a name, so there are no twins.
    if (sorted_.size() < 2)
        return false;
    // Stable: twins keep the order of the content.
    std::stable_sort(sorted_.begin(), sorted_.end(), [](const CStructMember* a, const CStructMember* b) {
        return a->xmlName != b->xmlName ? a->xmlName < b->xmlName : a->ns < b->ns;
    });
    // next is set by the inner loop to one past the end of the run that starts at first, and the
    // outer loop resumes there.
    for (std::size_t first = 0, next; first < sorted_.size(); first = next) {
        for (next = first + 1; next < sorted_.size() && sorted_[next]->xmlName == sorted_[first]->xmlName &&
                               sorted_[next]->ns == sorted_[first]->ns;
             ++next) {
        }
        if (next - first > 1) {
            for (std::size_t i = first; i < next; ++i)
                twins_.emplace_back(sorted_[i], Place{i - first, next - first});
        }
    }
    return !twins_.empty();
}

// Matches by address, so member must be the very object from the struct read last.
const CElementTwins::Place* CElementTwins::placeOf(const CStructMember& member) const
{
    for (const auto& twin : twins_) {
        if (twin.first == &member)
            return &twin.second;
    }
    return nullptr;
}

// Place 0 of 2 gives "named && mydecode_earlier(cur) == 0", and place 1 of 2 gives ">= 1". The
// last twin therefore also matches a third element of the name, which surplusTest then catches.
std::string CElementTwins::positionTest(const std::string& named, const Place& place)
{
    const bool last = place.place + 1 == place.count;
    return named + " && mydecode_earlier(cur) " + (last ? ">= " : "== ") + std::to_string(place.place);
}

// For the last of two twins (place 1) this gives "mydecode_earlier(cur) > 1", which is true from
// the third such element on.
std::string CElementTwins::surplusTest(const Place& place)
{
    return "mydecode_earlier(cur) > " + std::to_string(place.place);
}

void CElementTwins::writeHelper(CTextBuffer& out)
{
    out.line("//how many elements before the one at cur have its namespace and local name: where a derived");
    out.line("//type declares again an element of its base, that count tells which of the two it is");
    out.line("static int mydecode_earlier(xmlNodePtr cur)");
    out.open("{");
    out.line("xmlNodePtr\tbefore;");
    out.line("int\tcount = 0;");
    out.emptyLine();
    out.line("for(before = cur->prev; before != NULL; before = before->prev){");
    // An element with no namespace is matched with "" as its namespace, and only earlier siblings
    // that are elements are counted.
    out.line("\tif(before->type == XML_ELEMENT_NODE && mydecode_named(before, cur->ns != NULL && cur->ns->href != NULL ?");
    out.line("\t\t(const char *)cur->ns->href : \"\", (const char *)cur->name))");
    out.line("\t\tcount++;");
    out.line("}");
    out.line("return count;");
    out.close();
    out.emptyLine();
}
