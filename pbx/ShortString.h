#pragma once
#include <QString>

// A text with a fixed room of N characters, as the PBX record keeps its
// descriptions and numbers: whatever is assigned is cut to the room, so a
// field never holds more than the file, the dump or the PBX can carry.
template <int N>
class ShortString {
public:
    static constexpr int Capacidade = N;

    ShortString() = default;
    ShortString(const QString& texto) : texto_(texto.left(N)) {}
    ShortString(const char* texto) : texto_(QString::fromUtf8(texto).left(N)) {}

    ShortString& operator=(const QString& texto)
    {
        texto_ = texto.left(N);
        return *this;
    }
    ShortString& operator=(const char* texto) { return *this = QString::fromUtf8(texto); }

    const QString& texto() const { return texto_; }
    operator const QString&() const { return texto_; }
    bool isEmpty() const { return texto_.isEmpty(); }
    qsizetype size() const { return texto_.size(); }
    void clear() { texto_.clear(); }

    bool operator==(const ShortString& outro) const = default;
    bool operator==(const QString& outro) const { return texto_ == outro; }

private:
    QString texto_;
};
