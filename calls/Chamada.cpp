/*
 * Builds and stores call records: the name lists for call types and categories, a new call dated
 * from Clock, a call loaded from a CHAMADAS row, and the billing result written back. IniciaAgora
 * dates the call a given number of seconds in the past and also sets a monotonic start point.
 * CarregaDaConsulta fills the fields from the row and marks the call as ended. SalvaTarifacao and
 * SalvaDestino update the row that has the call's CODIGO and rethrow database errors with a
 * context line added to the message.
 */
#include "calls/Chamada.h"
#include "platform/Clock.h"
#include "core/db/XQuery.h"
#include "platform/VekError.h"

// Looked up by the Tipo constants (the constructor uses TipoInterna), so the entries must stay in
// the order of those constants.
const QStringList NomesTiposChamada = {
    QStringLiteral("Interna"), QStringLiteral("Efetuada"), QStringLiteral("Recebida"),
    QStringLiteral("Não Atendida"), QStringLiteral("Consulta"), QStringLiteral("Voice Mail"),
    QStringLiteral("Especial"),
};
const QStringList NomesTiposChamadaPlural = {
    QStringLiteral("Internas"), QStringLiteral("Efetuadas"), QStringLiteral("Recebidas"),
    QStringLiteral("Não Atendidas"), QStringLiteral("Consultas"), QStringLiteral("Voice Mails"),
    QStringLiteral("Especiais"),
};
// Looked up by category number; a null CATEGORIA is loaded as CategoriaNenhuma.
const QStringList NomesCategorias = {
    QStringLiteral("Local"), QStringLiteral("DDD"), QStringLiteral("DDI"), QStringLiteral("Celular"),
    QStringLiteral("À Cobrar"), QStringLiteral("Outra"), QStringLiteral("Nenhuma"),
};

TChamada::TChamada() : TChamada(Clock::now()) {}

// A new call is described as an internal call until something else sets Descricao.
TChamada::TChamada(const QDateTime& agora)
    : Descricao(NomesTiposChamada[TipoInterna])
{
    Data = agora.date();
    Hora = agora.time();
}

void TChamada::IniciaAgora(int antes)
{
    // antes is the number of seconds since the call began: with antes = 5 at 10:00:05, Data and
    // Hora show 10:00:00 and InicioMonotonico is set 5000 ms back.
    const QDateTime inicio = Clock::now().addSecs(-antes);
    Data = inicio.date();
    Hora = inicio.time();
    InicioMonotonico = Clock::monotonicMs() - qint64(antes) * 1000;
}

void TChamada::DefineTipo(quint8 tipo)
{
    // Once a call is voice mail, its type stays that way and any later type is ignored.
    if (Tipo == TipoVoiceMail)
        return;
    Tipo = tipo;
}

namespace {
// CHAR(n) columns come back padded on PostgreSQL.
QString texto(const TXQuery& q, const QString& nome)
{
    // Only trailing spaces are cut; leading spaces and other whitespace are kept.
    QString s = q.field(nome).asString();
    while (s.endsWith(u' '))
        s.chop(1);
    return s;
}

// Older tables lack the log columns. The query's name cache answers: listing
// its field names builds the whole record once per name, for every row.
bool temCampo(const TXQuery& q, const QString& nome)
{
    // A field lookup with an unknown name throws VekError, which is read here as the column being
    // absent.
    try {
        (void)q.field(nome);
        return true;
    } catch (const VekError&) {
        return false;
    }
}
}

void TChamada::CarregaDaConsulta(const TXQuery& q)
{
    Codigo = q.field(QStringLiteral("CODIGO")).asInteger();
    Tipo = quint8(q.field(QStringLiteral("TIPO")).asInteger());
    const TXField categoria = q.field(QStringLiteral("CATEGORIA"));
    // A null category becomes CategoriaNenhuma rather than 0.
    Categoria = categoria.isNull() ? quint8(CategoriaNenhuma) : quint8(categoria.asInteger());
    Descricao = texto(q, QStringLiteral("DESCRICAO"));
    Tronco = quint8(q.field(QStringLiteral("TRONCO")).asInteger());
    Ramal = quint16(q.field(QStringLiteral("RAMAL")).asInteger());
    RamalA = quint16(q.field(QStringLiteral("RAMALA")).asInteger());
    Usuario = quint16(q.field(QStringLiteral("USUARIO")).asInteger());
    Operadora = quint8(q.field(QStringLiteral("OPERADORA")).asInteger());
    DDD = quint8(q.field(QStringLiteral("DDD")).asInteger());
    Numero = texto(q, QStringLiteral("NUMERO"));
    // Fields that do not come from the row are reset so that nothing from a call loaded earlier is
    // left over; RamalLog and RamalALog keep their earlier values when the table lacks those
    // columns.
    NumeroDiscado.clear();
    Destino = texto(q, QStringLiteral("DESTINO"));
    Localidade.reset();
    Data = q.field(QStringLiteral("DATA")).asDate();
    Hora = q.field(QStringLiteral("HORA")).asTime();
    Duracao = q.field(QStringLiteral("DURACAO")).asLargeInt();
    const TXField tarifa = q.field(QStringLiteral("TARIFA"));
    // -1 stands for a null TARIFA, the same as in the billing list model.
    Tarifa = tarifa.isNull() ? -1 : tarifa.asInteger();
    Custo = q.field(QStringLiteral("CUSTO")).asFloat();
    // SENHA is read as a 64-bit value and narrowed to 32 bits.
    Senha = quint32(q.field(QStringLiteral("SENHA")).asLargeInt());
    SubSistema = quint8(q.field(QStringLiteral("SUB_SISTEMA")).asInteger());
    if (temCampo(q, QStringLiteral("RAMAL_LOG")))
        RamalLog = texto(q, QStringLiteral("RAMAL_LOG"));
    if (temCampo(q, QStringLiteral("RAMALA_LOG")))
        RamalALog = texto(q, QStringLiteral("RAMALA_LOG"));
    // A stored call has ended: its duration must not run on.
    Finalizada = true;
}

void TChamada::SalvaTarifacao() const
{
    try {
        TXQuery q(QStringLiteral("UPDATE CHAMADAS SET TARIFA = :tarifa, CUSTO = :custo, CATEGORIA = :categoria,"
                                 " SUB_SISTEMA = :subsistema, DESTINO = :destino WHERE CODIGO = :codigo"));
        q.bind(QStringLiteral("tarifa"), Tarifa)
            .bind(QStringLiteral("custo"), Custo)
            .bind(QStringLiteral("categoria"), int(Categoria))
            .bind(QStringLiteral("subsistema"), int(SubSistema))
            .bind(QStringLiteral("destino"), Destino.left(TamanhoDestino))
            .bind(QStringLiteral("codigo"), Codigo);
        q.exec();
    } catch (const VekError& e) {
        // The database error is rethrown with a context line in front of its message, so the
        // caller still has to catch VekError.
        throw VekError(QStringLiteral("Erro ao salvar tarifação da chamada.\r\nErro: ") + e.message());
    }
}

void TChamada::SalvaDestino() const
{
    try {
        TXQuery q(QStringLiteral("UPDATE CHAMADAS SET DESTINO = :destino WHERE CODIGO = :codigo"));
        q.bind(QStringLiteral("destino"), Destino.left(TamanhoDestino)).bind(QStringLiteral("codigo"), Codigo);
        q.exec();
    } catch (const VekError& e) {
        throw VekError(QStringLiteral("Erro ao salvar Destino da chamada.\r\nErro: ") + e.message());
    }
}

QString NomeTipoChamada(const TChamada& chamada)
{
    // A Tipo beyond the end of the list gives an empty name instead of indexing out of range.
    return chamada.Tipo < NomesTiposChamada.size() ? NomesTiposChamada[chamada.Tipo] : QString();
}
