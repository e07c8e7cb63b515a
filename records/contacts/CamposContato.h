#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The definition of one custom contact field (a CAMPOS row): 1-3 the
// attendance's CAMPO1-3, 4 the contact's DESC_CONTATO, 5 who attended, 6 the
// subject.
struct TCampoContato {
    int Campo = 0;
    QString Titulo;
    QStringList Itens;
};

constexpr int CampoAssunto = 6;
// Field 4's caption while nobody has named it, in the contact editor and
// the phone-book list alike.
inline QString TituloPadraoCampo4()
{
    return QStringLiteral("Campo4:");
}

// Start-up: field 6 gets its row ("Assunto:", no items) when it has none.
// Throws VekError.
void VerificaCampoAssunto();
// One definition, or nothing when the field has no row. Throws VekError.
std::optional<TCampoContato> CarregaCampoContato(int Campo);
// Every definition, by field number. Throws VekError.
std::vector<TCampoContato> CamposContato();
// Writes a definition (inserted when the field has no row). Throws VekError.
void SalvaCampoContato(const TCampoContato& Campo);

// The lines of the items memo (a last line break adds no line).
QStringList LinhasItensCampo(const QString& Texto);
// A list of two or more lines may not hold an empty one.
bool ItensCampoValidos(const QStringList& Linhas);
// Ascending, ignoring case; equal lines all stay, in their order.
QStringList OrdenaItensCampo(QStringList Linhas);
