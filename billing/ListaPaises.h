#pragma once
#include <QHash>
#include <QString>

// Countries of "cnlddi.dat": "0" + the international code = the country's name.
class TListaPaises {
public:
    explicit TListaPaises(quint8 modo = 1) : Modo(modo) {}

    quint8 Modo;   // kept, not used

    // Reads "cnlddi.dat" of the folder; a missing file leaves the list empty.
    void CarregaPaises(const QString& pasta);
    // The name of the first key among the text's first 4, 3, 2 and 1
    // characters; empty when none is listed.
    QString PaisDoNumero(const QString& texto) const;

    void Limpa() { paises_.clear(); }
    // A key already listed keeps its first name.
    void Adiciona(const QString& chave, const QString& nome);
    qsizetype Quantidade() const { return paises_.size(); }

private:
    QHash<QString, QString> paises_;
};
