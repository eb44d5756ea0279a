/*
 * Implements the nodes of the MusicXML tree: reading text and attributes as numbers, looking up
 * descendants, building and tidying child lists, and walking the whole tree. Lookups are linear
 * scans that return the first match in document order. The numeric getters all end in
 * MxLeadingLong or MxLeadingFloat, so text without a leading number reads as 0 instead of raising
 * an error. Each element owns its children, and a raw pointer handed out stays good until that
 * child or an ancestor is destroyed.
 */
#include "musicxml/tree/MxElement.h"

#include <QByteArray>

#include <algorithm>
#include <cstdlib>

long MxLeadingLong(const QString& text)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    char* end = nullptr;
    // strtoll saturates on overflow, so even a text of thirty digits reaches the clamps below as a
    // huge value; "99999999999" gives 2147483647.
    const long long value = std::strtoll(bytes.constData(), &end, 10);
    // The tree's numbers feed sizes and times: a value beyond a long's range is no real one.
    if (value > 0x7FFFFFFFLL)
        return 0x7FFFFFFF;
    if (value < -0x7FFFFFFFLL)
        return -0x7FFFFFFF;
    return static_cast<long>(value);
}

double MxLeadingFloat(const QString& text)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    char* end = nullptr;
    const double value = std::strtod(bytes.constData(), &end);
    // strtod also accepts the word "nan", and NaN is the one value unequal to itself, so this test
    // turns it into 0.
    return value == value ? value : 0.0;
}

long MxElement::GetTextLong() const
{
    return MxLeadingLong(m_text);
}

int MxElement::GetTextInt() const
{
    // The cast loses nothing, because MxLeadingLong keeps its result within plus or minus
    // 0x7FFFFFFF.
    return static_cast<int>(GetTextLong());
}

double MxElement::GetTextFloat() const
{
    return MxLeadingFloat(m_text);
}

QString MxElement::GetAttribute(const char* name) const
{
    for (const auto& attribute : m_attributes) {
        if (attribute.first == QLatin1String(name))
            return attribute.second;
    }
    return QString();
}

bool MxElement::HasAttribute(const char* name) const
{
    for (const auto& attribute : m_attributes) {
        if (attribute.first == QLatin1String(name))
            return true;
    }
    return false;
}

long MxElement::GetAttributeLong(const char* name, long def) const
{
    // The default stands in only for a missing attribute: one that is present but holds "abc" or
    // nothing gives 0, not def.
    return HasAttribute(name) ? MxLeadingLong(GetAttribute(name)) : def;
}

int MxElement::GetAttributeInt(const char* name, int def) const
{
    return static_cast<int>(GetAttributeLong(name, def));
}

const MxElement* MxElement::GetChild(int kind) const
{
    for (const auto& child : m_children) {
        if (child->GetKind() == kind)
            return child.get();
    }
    return nullptr;
}

const MxElement* MxElement::Find(int kind) const
{
    for (const auto& child : m_children) {
        if (child->GetKind() == kind)
            return child.get();
        // A child's whole subtree is searched before its next sibling, so a deep match under the
        // first child wins over a direct second child.
        if (const MxElement* below = child->Find(kind))
            return below;
    }
    return nullptr;
}

QString MxElement::FindText(int kind, const QString& def) const
{
    const MxElement* element = Find(kind);
    return element ? element->GetText() : def;
}

int MxElement::FindInt(int kind, int def) const
{
    const MxElement* element = Find(kind);
    return element ? element->GetTextInt() : def;
}

void MxElement::AddAttribute(QString name, QString value)
{
    m_attributes.emplace_back(std::move(name), std::move(value));
}

MxElement* MxElement::AddChild(std::unique_ptr<MxElement> child)
{
    m_children.push_back(std::move(child));
    // Growing the vector moves the unique_ptrs but not the elements, so pointers returned for
    // earlier children remain usable.
    return m_children.back().get();
}

void MxBrowse(const MxElement& root, MxVisitor& visitor)
{
    // An explicit stack: the reader bounds the depth, but a walk should not lean on that.
    struct Frame
    {
        const MxElement* element;
        size_t next;
    };
    std::vector<Frame> stack;
    visitor.Enter(root);
    stack.push_back({&root, 0});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next < top.element->GetChildren().size()) {
            // The index advances before the push below, which may reallocate the stack and leave
            // top dangling; top must not be used after it.
            const MxElement* child = top.element->GetChildren()[top.next++].get();
            visitor.Enter(*child);
            stack.push_back({child, 0});
        } else {
            visitor.Leave(*top.element);
            stack.pop_back();
        }
    }
}

MxElement* MxElement::AddChild(int kind, QString text)
{
    auto child = std::make_unique<MxElement>(static_cast<unsigned short>(kind));
    child->m_text = std::move(text);
    return AddChild(std::move(child));
}

void MxElement::RemoveEmptyChildren(int kind)
{
    // Only direct children are examined, and the test does not recurse: a child holding just an
    // empty child stays.
    m_children.erase(std::remove_if(m_children.begin(), m_children.end(),
                                    [kind](const std::unique_ptr<MxElement>& child) {
                                        return child->m_nKind == kind && child->m_text.isEmpty() &&
                                               child->m_attributes.empty() && child->m_children.empty();
                                    }),
                     m_children.end());
}

void MxElement::StableSortChildren(int (*rankOf)(int parentKind, int childKind))
{
    auto before = [&](const std::unique_ptr<MxElement>& a, const std::unique_ptr<MxElement>& b) {
        return rankOf(m_nKind, a->m_nKind) < rankOf(m_nKind, b->m_nKind);
    };
    // Most elements are built in order already, and most hold a handful of children: those are sorted in
    // place, without the buffer a merge sort takes for every one of a large document's elements.
    if (std::is_sorted(m_children.begin(), m_children.end(), before))
        return;
    if (m_children.size() > 32) {
        std::stable_sort(m_children.begin(), m_children.end(), before);
        return;
    }
    // An insertion sort; begin() + 1 exists because lists of zero or one child already returned as
    // sorted.
    for (auto it = m_children.begin() + 1; it != m_children.end(); ++it) {
        // upper_bound lands after children of equal rank, which keeps the sort stable: with ranks
        // 1 3 3 2, the 2 is rotated in before the first 3, giving 1 2 3 3.
        auto place = std::upper_bound(m_children.begin(), it, *it, before);
        std::rotate(place, it, it + 1);
    }
}
