#pragma once

#include <QVector>
#include <type_traits>

// The framework member set shared by the value arrays over QVector. Its character is tolerance of bad
// indexes: a read outside the array gives the element type's neutral value and a write outside it does
// nothing. Elements gained by growing take the element type's default value.
template <typename T> class CMValueArray : public QVector<T>
{
public:
    // Numbers are passed by value, points, rectangles and strings by constant reference.
    using Arg = typename std::conditional<std::is_arithmetic<T>::value, T, const T&>::type;

    int GetSize() const { return this->size(); }
    int GetUpperBound() const { return this->size() - 1; }
    // The growth step is accepted for the callers' sake and has no effect.
    void SetSize(int newSize, int growBy = -1)
    {
        (void)growBy;
        if (newSize >= 0)
            this->resize(newSize);
    }
    void RemoveAll() { this->clear(); }
    T GetAt(int index) const { return index >= 0 && index < this->size() ? this->at(index) : T(); }
    void SetAt(int index, Arg element)
    {
        if (index >= 0 && index < this->size())
            (*this)[index] = element;
    }
    void SetAtGrow(int index, Arg element)
    {
        if (index < 0)
            return;
        if (index >= this->size()) {
            // The element may live in this array; keep a copy across the reallocation.
            T copy(element);
            this->resize(index + 1);
            (*this)[index] = copy;
            return;
        }
        (*this)[index] = element;
    }
    int Add(Arg element)
    {
        this->append(element);
        return this->size() - 1;
    }
    void RemoveAt(int index, int count = 1)
    {
        if (index < 0 || count <= 0 || index >= this->size())
            return;
        if (count > this->size() - index)
            count = this->size() - index;
        this->remove(index, count);
    }
    void InsertAt(int index, Arg element, int count = 1)
    {
        if (index < 0 || index > this->size() || count <= 0)
            return;
        T copy(element);
        this->insert(index, count, copy);
    }

protected:
    // Element k of other ends up at index + k; other may be this array.
    void InsertArrayAt(int index, const QVector<T>* other)
    {
        if (!other || index < 0 || index > this->size() || other->isEmpty())
            return;
        const QVector<T> source(*other);
        QVector<T> result;
        result.reserve(this->size() + source.size());
        for (int i = 0; i < index; ++i)
            result.append(this->at(i));
        result.append(source);
        for (int i = index; i < this->size(); ++i)
            result.append(this->at(i));
        QVector<T>::operator=(result);
    }
};
