#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// The fields a browser form posts: an ordered list of items "name=value".
// A name is looked up without regard to case and finds the first item; the
// value of a missing name is empty. Values are compared as posted.
class TItensWeb {
public:
    TItensWeb() = default;
    explicit TItensWeb(QStringList Itens) : itens_(std::move(Itens)) {}

    // The posted text split into items, each URL-decoded on its own (a value
    // keeps its line ends).
    // VekError "Error decoding URL style (%XX) encoded string at position n"
    // or "Invalid URL encoded character (%..) at position n" on a bad escape.
    static TItensWeb Le(const QByteArray& Texto);

    QString Valor(const QString& Nome) const;
    // Replaces the first item of that name, or appends one; an empty value
    // removes the item.
    void DefineValor(const QString& Nome, const QString& Valor);
    // A check box counts as ticked when its value is not empty.
    bool Marcado(const QString& Nome) const { return !Valor(Nome).isEmpty(); }

    const QStringList& Itens() const { return itens_; }

private:
    int indice(const QString& nome) const;
    QStringList itens_;
};

// The form text cut at "&" and at runs of blanks and control characters;
// a double-quoted item keeps its "&" and blanks (a doubled quote is one).
QList<QByteArray> SeparaItensWeb(const QByteArray& Texto);

// "+" is a blank, "%%" a "%", "%XX" the byte of that code; the errors of
// TItensWeb::Le, the position being that of the character after the "%"
// counted from Inicio (the item's place in the items joined by CR LF).
QByteArray DecodificaUrl(const QByteArray& Texto, qsizetype Inicio = 0);

// A text's lines: CR LF, CR or LF end a line; a last line without an end counts.
QStringList LinhasTexto(const QString& Texto);
