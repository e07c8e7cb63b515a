/*
 * Keeps the broadcast log in table DIFUSAO and drives the broadcast programming of the PBX.
 * RegistraDifusaoPabx turns each PBX state report into deletes, inserts and updates of the log,
 * and LeRamaisDifusao reads the rows for the window. StatusDifusao formats the status line, and
 * RecusasDifusao lists why a command cannot go out now. The receive flags live in the working copy
 * ProgramacoesEdicao: ProgramaRecebeDifusao sends one flag and then records it, and
 * AplicaRecebeDifusao copies all flags into the live record. IniciaPararDifusao sends the start or
 * stop command. Log routines wrap failures with comTexto.
 */
#include "terminal/voz/Difusao.h"
#include "core/db/Esquema.h"
#include "core/db/NovoCodigo.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "core/link/Buffer.h"
#include "core/link/ComandosLink.h"
#include "core/link/Comunicacao.h"
#include "platform/Clock.h"
#include "platform/ErrorGuard.h"
#include "platform/VekError.h"
#include "programming/ListaProgs.h"
#include "programming/NumeracaoPabx.h"
#include "programming/ProgramacoesEdicao.h"
#include "pbx/ModeloPabx.h"
#include "terminal/live/AvisosTerminal.h"
#include "terminal/live/Qor.h"

namespace {

constexpr quint8 AcaoIniciaDifusao = 47;
constexpr quint8 CodigoPermissoesRamal = 66;
constexpr quint8 CodigoFimProgramacao = 254;

// Runs f; a failure raises with the routine's text before the cause.
template <typename F>
auto comTexto(const QString& texto, F&& f)
{
    // The return type is deduced from f, so lambdas that return nothing give void. Exceptions of
    // any type reach rethrowWith together with the routine's text.
    try {
        return f();
    } catch (...) {
        rethrowWith(texto);
    }
}

int ramaisEdicao()
{
    // The smaller of the two counts bounds every index into the extension array. For example, with
    // fwNumRamais at 40 and a larger Pabx::Ramais, only extensions 0 to 39 are used.
    return std::min<int>(ProgramacoesEdicao.fwNumRamais, Pabx::Ramais);
}

} // namespace

void AtualizaTabelaDifusao()
{
    TAtualizaEsquema e(QStringLiteral("DIFUSAO"));
    e.criaTabela(QStringLiteral("DIFUSAO"), QStringLiteral("CODIGO INTEGER PRIMARY KEY, RAMAL INTEGER, ATENDEU BOOLEAN,"
                                                           " DATA DATE, HORA TIME, FINALIZADA BOOLEAN"));
    e.conclui();
}

bool ExisteRamalDifusao(quint16 ramal)
{
    return comTexto(QStringLiteral("Erro ao verificar existe ramal difusão.\r\nErro: "), [&] {
        // Any row counts, finished or not. When the state is 1, RegistraDifusaoPabx deletes the
        // finished rows first, so an extension can be logged again in a new broadcast.
        TXQuery q(QStringLiteral("SELECT RAMAL FROM DIFUSAO WHERE RAMAL = :ramal"));
        q.bind(QStringLiteral("ramal"), int(ramal));
        q.open();
        return !q.eof();
    });
}

void SalvaRamalDifusao(quint16 ramal)
{
    if (ExisteRamalDifusao(ramal))
        return;
    comTexto(QStringLiteral("Erro ao salvar ramal difusão.\r\nErro: "), [&] {
        const QDateTime agora = Clock::now();
        Transaction t;
        TXQuery q(QStringLiteral("INSERT INTO DIFUSAO (CODIGO,RAMAL,ATENDEU,DATA,HORA,FINALIZADA)"
                                 " VALUES (:codigo,:ramal,TRUE,:data,:hora,FALSE)"));
        // Each row gets a fresh code from NovoCodigo. ATENDEU is always TRUE and FINALIZADA starts
        // FALSE.
        q.bind(QStringLiteral("codigo"), NovoCodigo(QStringLiteral("DIFUSAO")))
            .bind(QStringLiteral("ramal"), int(ramal))
            .bind(QStringLiteral("data"), agora.date())
            .bind(QStringLiteral("hora"), QTime(agora.time().hour(), agora.time().minute(), agora.time().second()));
        q.exec();
        t.commit();
    });
}

void ApagaRamaisDifusao()
{
    // Only finished rows go; the open rows of a running broadcast remain.
    comTexto(QStringLiteral("Erro ao apagar todos ramal difusao.\r\nErro: "),
             [] { TXQuery(QStringLiteral("DELETE FROM DIFUSAO WHERE FINALIZADA = TRUE")).exec(); });
}

void FinalizaRamaisDifusao()
{
    comTexto(QStringLiteral("Erro ao salvar finalizar ramal difusão.\r\nErro: "),
             [] { TXQuery(QStringLiteral("UPDATE DIFUSAO SET FINALIZADA = TRUE WHERE FINALIZADA = FALSE")).exec(); });
}

void RegistraDifusaoPabx(quint8 estado, const QList<quint16>& alcancados)
{
    // Inside a frame handler: a failure becomes a notice, never a box.
    try {
        // The order matters. Deleting first lets the extensions of a new broadcast be logged
        // again. Finalizing last also closes the rows just inserted. For example, state 0 with
        // [12, 15] inserts 12 and 15 if they are missing, then marks every open row finished.
        if (estado == 1)
            ApagaRamaisDifusao();
        for (quint16 r : alcancados)
            SalvaRamalDifusao(r);
        if (estado == 0)
            FinalizaRamaisDifusao();
    } catch (...) {
        // The failure is turned into a terminal notice, so the frame handler continues.
        AvisaTerminal(exceptionMessage(std::current_exception()));
    }
}

QList<TRamalDifusao> LeRamaisDifusao()
{
    QList<TRamalDifusao> linhas;
    // Not wrapped by comTexto, so a failure rises with the query's own error. Rows of finished and
    // running broadcasts both come back.
    TXQuery q(QStringLiteral("SELECT CODIGO,RAMAL,DATA,HORA FROM DIFUSAO ORDER BY CODIGO"));
    for (q.open(); !q.eof(); q.next())
        linhas.append({q.field(0).asInteger(), quint16(q.field(1).asInteger()),
                       q.field(2).asDate().toString(QStringLiteral("dd/MM/yyyy")),
                       q.field(3).asTime().toString(QStringLiteral("HH:mm:ss"))});
    return linhas;
}

std::optional<TStatusDifusao> StatusDifusao(quint8 estado, quint16 total, quint16 concluidas)
{
    // Integer percentage, 0 when total is 0. For example, 3 of 8 gives 300 / 8 = 37, shown as
    // "Difusão 3 de 8(37%)".
    const int p = total == 0 ? 0 : int(concluidas) * 100 / total;
    switch (estado) {
    case 0: return TStatusDifusao{QStringLiteral("Difusão Finalizada"), TStatusDifusao::Azul};
    case 1:
        return TStatusDifusao{QStringLiteral("Difusão %1 de %2(%3%)").arg(concluidas).arg(total).arg(p),
                              TStatusDifusao::Verde};
    case 2: return TStatusDifusao{QStringLiteral("Difusão Pausada (%1%)").arg(p), TStatusDifusao::Vermelho};
    default: return std::nullopt;
    }
}

QStringList RecusasDifusao(bool linkAtivo, const QString& versao)
{
    QStringList recusas;
    if (!linkAtivo)
        recusas << QStringLiteral("Vek deve estar conectador para efetuar essa operação.");
    // Both reasons can be listed at once. The header gives the threshold 300 as firmware 3.00.
    if (VersaoParaInteiro(versao) < 300)
        recusas << QStringLiteral("Função disponível somente para versão 3.00 ou superior.");
    return recusas;
}

QStringList RecusasDifusao()
{
    // The link that carries the commands, serial or IP, is the one tested.
    const TComunicacao* c = ComunicacaoPabx();
    // With no link object, the link counts as down.
    return RecusasDifusao(c && c->Ativo, PabxVivo().fsVersaoSoftware);
}

QList<quint16> RamaisDifusao(bool recebem)
{
    QList<quint16> ramais;
    // Any non-zero flag counts as receiving. Indices come in ascending order.
    for (int i = 0; i < ramaisEdicao(); ++i)
        if (bool(ProgramacoesEdicao.Ramais[size_t(i)].foRecebeDifusao) == recebem)
            ramais.append(quint16(i));
    return ramais;
}

bool RamalPorteiro(quint16 ramal)
{
    // 0 and Pabx::Nenhum are never door phones. Only the first PorteirosUsados entries are
    // searched.
    if (ramal == 0 || ramal == Pabx::Nenhum)
        return false;
    for (int i = 0; i < Pabx::PorteirosUsados; ++i)
        if (ProgramacoesEdicao.Porteiros[size_t(i)].fwRamal == ramal)
            return true;
    return false;
}

void ProgramaRecebeDifusao(quint16 ramal, bool recebe)
{
    // The bound is checked before anything is built, sent or changed.
    if (ramal >= ramaisEdicao())
        throw VekError(QStringLiteral("Ramal inválido."));
    // Both packets are built before anything changes or goes out.
    const QByteArray flag = MontaProgramacao(RamalFixo(ramal) + (recebe ? QStringLiteral("61") : QStringLiteral("60")),
                                             CodigoPermissoesRamal, ramal);
    const QByteArray fim = MontaProgramacao(QStringLiteral("FF"), CodigoFimProgramacao, Pabx::Nenhum);
    // The end packet is not sent if the flag packet is refused. The working copy changes only
    // after both sends succeed.
    if (!EnviaProgramacao(flag, 0x92) || !EnviaProgramacao(fim, 0x92))
        throw VekError(QStringLiteral("A programação não foi enviada ao PABX."));
    ProgramacoesEdicao.Ramais[size_t(ramal)].foRecebeDifusao = recebe ? 1 : 0;
}

void AplicaRecebeDifusao()
{
    TRProgramacoes& vivo = PabxVivo().Programacoes;
    // Only foRecebeDifusao is copied, for each live extension index.
    for (size_t i = 0; i < vivo.Ramais.size(); ++i)
        vivo.Ramais[i].foRecebeDifusao = ProgramacoesEdicao.Ramais[i].foRecebeDifusao;
}

void IniciaPararDifusao(bool iniciar)
{
    // Qor supplies the own extension that the command carries.
    if (!Qor)
        throw VekError(QStringLiteral("Terminal não iniciado."));
    auto b = std::make_unique<TBuffer>(false, 0x97);
    b->AdicionaWord(Qor->RamalProprio);
    b->AdicionaByte(AcaoIniciaDifusao);
    b->AdicionaByte(iniciar ? 1 : 0);
    // No answer is awaited, so success means only that EnviaPabx accepted the buffer.
    b->Resposta = TBuffer::SemResposta;
    b->Finaliza();
    // The buffer's ownership passes to EnviaPabx; b is empty afterwards.
    if (!EnviaPabx(std::move(b)))
        throw VekError(QStringLiteral("O comando não foi enviado ao PABX."));
}
