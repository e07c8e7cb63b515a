#pragma once
#include "billing/ListaDegrais.h"
#include "billing/ListaLocalidades.h"
#include "billing/ListaPaises.h"
#include "billing/ListaPrefixos.h"
#include <QStringList>
#include <functional>
#include <memory>

// The draw of 1, 2 or 3 of the multi-pulse charging system, from a seed. The
// default mixes the seed, so the same seed always draws the same value: a call
// rated again keeps its price. Tests install a source of their own.
using SorteioPulsos = std::function<int(quint64 semente)>;
void DefineSorteioPulsos(SorteioPulsos sorteio);   // empty: back to the default
int SorteiaPulsos(quint64 semente);

// The tariff engine: the locality register, the step matrix of the own
// locality, the billing settings and the price of a call.
class TTarifador {
public:
    explicit TTarifador(quint8 modo);
    TTarifador(const TTarifador&) = delete;
    TTarifador& operator=(const TTarifador&) = delete;

    bool Ativo = true;
    quint8 Modo;
    TListaPrefixos ListaPrefixos;
    TListaLocalidades ListaLocalidades;
    TListaPaises ListaPaises;
    TListaDegrais ListaDegrais;
    QString DDD;                                   // own area code
    QString Numero;                                // own number
    std::shared_ptr<const TLocalidade> Localidade; // own locality; null none
    int Operadora = -1;                            // default carrier (OPERADORAS.CODIGO)
    qint64 Retardo = 0;                            // grace time, seconds
    int Lucro = 0;                                 // profit percent
    double Impostos = 40.0;                        // tax percent
    double CustoChamada = 0;                       // fixed cost per call
    bool SubSistema = false;
    QStringList ExternasSub;                       // external-line codes
    QString OperadoraSub;                          // carrier code put in by the sub-system
    QString PastaDados;
    bool OpeAuto = false;                          // put the default carrier into numbers

    void Inicializa();
    // Reads the register of PastaDados again when its files changed since it
    // was read (copied into the folder while the program runs). True when it
    // read them; VekError when they cannot be read.
    bool RecarregaRegistroSeMudou();
    // The register's files as last read: their sizes and times.
    QString AssinaturaLida;
    // Off only clears the flag. On reloads the register, finds the own
    // locality and loads its step matrix.
    void AtivaTarifador(bool ativar);
    // Locality of area code + subscriber number: the 5-digit prefix, else the
    // 6-digit one. Null when none; VekError when the start is not digits.
    std::shared_ptr<const TLocalidade> LocalidadeDoNumero(QStringView numero) const;
    std::shared_ptr<const TLocalidade> LocalidadeDoNumero(const QString& numero) const
    {
        return LocalidadeDoNumero(QStringView(numero));
    }
    // Price of a call of `duracao` seconds under a charging system at `valor`
    // per unit. `semente` feeds the draw of system 2.
    double CalculaValor(quint8 sistema, qint64 duracao, double valor, quint64 semente = 0) const;
};

// The one engine; null until the first CarregaTarifador.
extern std::unique_ptr<TTarifador> Tarifador;

// Replaces the engine with one in compact-file mode loaded from the folder.
void CarregaTarifador(const QString& pasta);
// The register files of the folder as they stand: their sizes and times.
QString AssinaturaRegistro(const QString& pasta);
// Replaces the engine with one in text-file mode loaded from the register's
// text files of the folder, and writes the compact files there.
void ImportaCnl(const QString& pasta);
