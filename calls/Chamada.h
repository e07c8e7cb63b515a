#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QtGlobal>
#include <memory>

// Defined by the tariff engine (billing). A call holds its own shared, read-only
// copy, so a rebuild of the engine never leaves a live call pointing at freed data.
struct TLocalidade;

class TXQuery;

// Call types (TIPO) and categories (CATEGORIA).
enum : quint8 {
    TipoInterna = 0,
    TipoEfetuada = 1,
    TipoRecebida = 2,
    TipoNaoAtendida = 3,
    TipoConsulta = 4,
    TipoVoiceMail = 5,
    TipoEspecial = 6,
};
enum : quint8 {
    CategoriaLocal = 0,
    CategoriaDDD = 1,
    CategoriaDDI = 2,
    CategoriaCelular = 3,
    CategoriaACobrar = 4,
    CategoriaOutra = 5,
    CategoriaNenhuma = 6,
};

// Width of CHAMADAS.DESTINO and of the logical extension numbers.
inline constexpr int TamanhoDestino = 36;
inline constexpr int TamanhoRamalLog = 8;

// Indexed by TIPO (0-6) and CATEGORIA (0-6).
extern const QStringList NomesTiposChamada;
extern const QStringList NomesTiposChamadaPlural;
extern const QStringList NomesCategorias;

// One call: a CHAMADAS row plus what a live call needs. A plain value type.
class TChamada {
public:
    // Today and now from the clock source; every other field as the defaults below.
    TChamada();
    // Starting at `agora`: a batch reads the clock once for all its calls.
    explicit TChamada(const QDateTime& agora);

    qint32 Codigo = -1;            // CODIGO of the stored row; -1 until stored
    quint8 Tipo = TipoInterna;     // index into NomesTiposChamada
    quint8 Categoria = CategoriaNenhuma;
    quint8 Operadora = 0;          // carrier selection code; 0 none
    quint8 DDD = 0;                // area code; 0 none
    QString Descricao;             // "Interna" after construction
    quint8 Tronco = 0;             // trunk 0-15; 255 no trunk
    quint16 Ramal = 0xFFFF;        // own extension index; 0xFFFF none
    quint16 RamalA = 0xFFFF;       // other extension index; 0xFFFF none
    quint16 Usuario = 0xFFFF;      // 0xFFFF none
    QString Numero;                // the other party's number, as rewritten for pricing
    QString Destino;               // at most 36 characters in the table
    std::shared_ptr<const TLocalidade> Localidade; // destination locality; null none
    quint32 Senha = 0xFFFF;        // personal-code index; 255 none in stored calls
    QDate Data;                    // start date
    QTime Hora;                    // start time of day
    qint64 Duracao = 0;            // seconds; may exceed a day
    qint32 Tarifa = -1;            // CODIGO of the tariff that priced the call; -1 none
    double Custo = 0;
    bool Gravando = false;         // its recording started and not stopped by it (the limit may have ended it)
    QString ArquivoGravacao;       // path of the recording file
    bool Cortada = false;          // cut by a call-control rule
    quint8 Fase = 0;               // trunk progress: 0 none, 1 started, 2 in progress, 3 answered
    quint8 Degrau = 1;             // tariff step
    quint8 SubSistema = 0;         // 1 stays in the external sub-system, 2 public network
    QString NumeroDiscado;         // the number as dialled when Numero was rewritten; else empty
    bool Finalizada = false;       // duration fixed (ended, or from a stored ticket)
    QString RamalLog;              // logical number of Ramal, up to 8 characters
    QString RamalALog;             // logical number of RamalA, up to 8 characters
    // Live calls: Clock::monotonicMs when the start was taken (-1 none), so
    // that the duration does not follow steps of the wall clock.
    qint64 InicioMonotonico = -1;
    // Decoded from a stored ticket: start and duration by the PBX's clock.
    bool DoBilhete = false;
    // An ended live call whose line in the running text log is written once
    // the call leaves the queue of calls on their way to the log.
    bool LinhaNoLog = false;

    // Start as one date-time (Data + Hora).
    QDateTime Inicio() const { return QDateTime(Data, Hora); }
    // End: start + duration, a full date-time. Worked out when asked for (the
    // local-time arithmetic costs more than classifying and rating a call).
    QDateTime Fim() const { return Inicio().addSecs(Duracao); }
    // The start is taken now (wall time and the monotonic mark), less `antes` seconds.
    void IniciaAgora(int antes = 0);

    // A voice-mail call stays one: any later type is ignored.
    void DefineTipo(quint8 tipo);

    // NUMERO as stored: what was dialled when the number was rewritten.
    QString NumeroArmazenado() const { return NumeroDiscado.isEmpty() ? Numero : NumeroDiscado; }

    // Fills the call from the current row of a query that selects every column
    // of CHAMADAS. The call is then ended (Finalizada).
    void CarregaDaConsulta(const TXQuery& consulta);

    // Store TARIFA, CUSTO, CATEGORIA, SUB_SISTEMA and DESTINO (or DESTINO alone)
    // of a stored call. Throw VekError with the failure's text.
    void SalvaTarifacao() const;
    void SalvaDestino() const;
};

// The name of a call's type ("" for a type out of range).
QString NomeTipoChamada(const TChamada& chamada);
