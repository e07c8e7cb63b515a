#pragma once
#include <QAbstractTableModel>
#include <QDate>
#include <QString>
#include <QTime>
#include <functional>
#include <vector>

class TXQuery;

// The billing list's rows as the view asks for them: each call is kept as its
// few values (not ten cell objects), and the texts, names included, are made
// only for the rows on screen. Tens of thousands of calls stay a few MB.
class TModeloTarifacao : public QAbstractTableModel {
public:
    enum Coluna { ColLinha, ColRamal, ColNumero, ColDestino, ColSenha, ColData, ColHora, ColDuracao, ColTarifa, ColCusto };
    static constexpr int Colunas = 10;
    static constexpr int PapelCodigo = Qt::UserRole;   // CODIGO of the row, on every column

    // Texts of the extension and the number column (names when they are shown).
    using TextoRamal = std::function<QString(quint16 ramal)>;
    using TextoNumero = std::function<QString(const QString& numero)>;

    explicit TModeloTarifacao(QObject* pai = nullptr) : QAbstractTableModel(pai) {}

    // Replaces the rows with those of an open query (CODIGO, TRONCO, RAMAL,
    // NUMERO, DESTINO, SENHA, DATA, HORA, DURACAO, TARIFA, CUSTO), read front to back.
    void Carrega(TXQuery& q, TextoRamal ramal, TextoNumero numero);
    qint32 Codigo(int linha) const;
    int LinhaDoCodigo(qint32 codigo) const;

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

private:
    struct Linha {
        qint32 codigo;
        qint32 tarifa;
        qint64 senha;
        qint64 duracao;   // seconds, -1 none
        double custo;
        QDate data;
        QTime hora;
        quint16 ramal;
        qint16 tronco;
        QString numero;
        QString destino;
    };
    QString texto(const Linha& l, int coluna) const;

    std::vector<Linha> linhas_;
    TextoRamal ramal_;
    TextoNumero numero_;
};
