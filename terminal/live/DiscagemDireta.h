#pragma once
#include <QList>
#include <QString>

// The operator's direct-dial list: up to 20 named numbers, kept in
// "Disc.dat" as two lines an entry (number, then name).
class TDiscagemDireta {
public:
    static constexpr int Maximo = 20;
    static constexpr int MaximoTexto = 26;

    struct Entrada {
        QString Numero;
        QString Nome;
        bool operator==(const Entrada&) const = default;
    };

    const QList<Entrada>& Entradas() const { return entradas_; }

    // Complete pairs up to the first empty number; a missing or damaged file
    // leaves what was read and says nothing.
    void Carrega(const QString& Arquivo);
    // Replaces the file (through a save file); VekError on failure.
    void Salva(const QString& Arquivo) const;

    // Why the text cannot be an entry's; empty when it can.
    static QString RecusaNumero(const QString& Numero);
    static QString RecusaNome(const QString& Nome);
    // The first free entry takes them; false when the list is full or the
    // name is empty (an empty name is a free entry).
    bool Adiciona(const QString& Numero, const QString& Nome);
    // The last entry moves into the removed one's place.
    void Remove(int Indice);

private:
    QList<Entrada> entradas_;
};

// Where the list lives: the program's data folder.
QString ArquivoDiscagemDireta();
// A click on an entry: a number starting with "*" goes at once as a terminal
// command (action 255); any other seizes a line and is dialled after it.
void DiscaEntrada(const QString& Numero);
