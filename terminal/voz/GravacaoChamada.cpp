/*
 * Starts, stops and stores call recordings. IniciaGravacaoChamada checks DeveGravarChamada and
 * starts a Sons recording into a temporary file. ParaGravacaoChamada stops that recording only if
 * it is still the call's own. SalvaVozChamada stores the file of a saved call through
 * GravaVozChamada, either as a file for the call or as a blob in table VOZ, and sets TEM_VOZ.
 * Otherwise it moves the file aside as a loose recording, or queues it in GravacoesPendentes on
 * failure. TChamada's ArquivoGravacao and Gravando are the state shared by these steps;
 * ArquivoGravacao is cleared once the file is disposed of. TocaVozChamada copies a stored
 * recording out for playback or export.
 */
#include "terminal/voz/GravacaoChamada.h"
#include "terminal/voz/GravacoesPendentes.h"
#include "core/db/BancoDados.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "core/state/Vek.h"
#include "platform/VekError.h"
#include "calls/Chamadas.h"
#include "calls/ServicosChamada.h"
#include "terminal/live/AcoesTerminal.h"
#include "terminal/live/AvisosTerminal.h"
#include "terminal/live/ChamadaEstacao.h"
#include "terminal/live/IndicadoresTerminal.h"
#include "terminal/live/Ligacoes.h"
#include "terminal/voz/Sons.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString MsgErroGravarChamada = QStringLiteral("Erro ao tentar gravar chamada.\r\nErro: ");

// A recording that belongs to no stored call stays in the VOZ folder (or
// the temporary folder when there is no database folder) under a name that
// says whose and when it is.
QString guardaGravacaoAvulsa(const TChamada& c)
{
    // With no Vek or no database folder, the recording stays in its own folder.
    const QString base = Vek ? Vek->BaseDados : QString();
    QString pasta = QFileInfo(c.ArquivoGravacao).absolutePath();
    if (!base.isEmpty() && QDir(base).mkpath(QStringLiteral("VOZ")))
        pasta = QDir(base).filePath(QStringLiteral("VOZ"));
    // For extension 7 the name starts "AVULSA-R007-", followed by the call's start time.
    const QString nome = QStringLiteral("AVULSA-R%1-%2").arg(c.Ramal, 3, 10, QLatin1Char('0'))
                             .arg(c.Inicio().toString(QStringLiteral("yyyyMMdd-hhmmss")));
    QString destino = QDir(pasta).filePath(nome + QStringLiteral(".WAV"));
    // An existing name.WAV leads to name-2.WAV, then name-3.WAV, and so on, so no file is
    // overwritten.
    for (int n = 2; QFile::exists(destino); ++n)
        destino = QDir(pasta).filePath(nome + QStringLiteral("-%1.WAV").arg(n));
    // If the rename fails, for example across file systems, the file is copied and the source
    // removed instead.
    if (!QFile::rename(c.ArquivoGravacao, destino)) {
        CopiaSobrescrevendo(c.ArquivoGravacao, destino);
        QFile::remove(c.ArquivoGravacao);
    }
    return destino;
}

} // namespace

bool DeveGravarChamada(const TChamada& c, const TRConfVoz& conf, int ramalEstacao, bool forcar)
{
    // A call already recording, or one not involving this station, is never recorded, even when
    // forced.
    if (c.Gravando || !ChamadaEnvolveEstacao(c, ramalEstacao))
        return false;
    if (forcar)
        return true;
    switch (c.Tipo) {
    case TipoInterna: return conf.SalvarInternas;
    case TipoEfetuada: return conf.SalvarSaintes;
    case TipoRecebida: return conf.SalvarEntrantes;
    case TipoConsulta: return conf.SalvarConsultas;
    // Voice mail is always recorded once the station is involved. Unknown types are not.
    case TipoVoiceMail: return true;
    default: return false;
    }
}

void IniciaGravacaoChamada(TChamada& c, int limite, bool forcar)
{
    ProtegeTerminal(MsgErroGravarChamada, [&] {
        if (!Vek || !DeveGravarChamada(c, Vek->ConfVoz, Vek->Ramal, forcar))
            return;
        TSons& sons = Sons();
        // Only one recording runs at a time. A forced request raises an error; an automatic one is
        // quietly skipped.
        if (sons.Gravando()) {
            if (forcar)
                throw VekError(QStringLiteral("Já existe uma gravação em andamento."));
            return;
        }
        // For extension 7 the template is "R007CHM-XXXXXX.DAT". The file itself goes to Sons, and
        // the call keeps only its name.
        auto arquivo = CriaArquivoTemporario(QStringLiteral("R%1CHM-XXXXXX.DAT").arg(c.Ramal, 3, 10, QLatin1Char('0')));
        const QString nome = arquivo->fileName();
        sons.IniciaGravacao(limite, std::move(arquivo));
        // Set only after IniciaGravacao returns, so a failing start leaves the call unmarked.
        c.ArquivoGravacao = nome;
        c.Gravando = true;
    });
}

void ParaGravacaoChamada(TChamada& c)
{
    if (!c.Gravando)
        return;
    ProtegeTerminal(MsgErroGravarChamada, [&] {
        TSons& sons = Sons();
        // Only the call's own recording is stopped; the limit may have ended it already.
        if (sons.ArquivoGravacao() == c.ArquivoGravacao)
            sons.SalvaGravacao(c.ArquivoGravacao);
    });
    c.Gravando = false;
}

void GravaVozChamada(qint32 codigo, quint8 tipo, const QString& origem)
{
    // With no Vek, the recording is kept as a file.
    const bool arquivos = !Vek || Vek->ConfVoz.SalvarArquivos;
    const QString destino = ArquivoVozChamada(codigo);
    if (arquivos) {
        QDir().mkpath(QFileInfo(destino).absolutePath());
        try {
            // A partly copied destination is removed before the error goes on.
            CopiaSobrescrevendo(origem, destino);
        } catch (...) {
            if (QFileInfo(destino).isFile())
                QFile::remove(destino);
            throw;
        }
    }
    try {
        Transaction t;
        TXQuery u(QStringLiteral("UPDATE CHAMADAS SET TEM_VOZ = TRUE, TIPO = :tipo WHERE CODIGO = :codigo"));
        u.bind(QStringLiteral("tipo"), int(tipo)).bind(QStringLiteral("codigo"), codigo);
        u.exec();
        // With no such call the transaction is not committed, and the copied file is removed in
        // the catch below.
        if (u.rowsAffected() == 0)
            throw VekError(QStringLiteral("A chamada %1 não existe.").arg(codigo));
        if (!arquivos) {
            QFile f(origem);
            if (!f.open(QIODevice::ReadOnly))
                throw VekError(QStringLiteral("Erro ao ler \"%1\": %2").arg(origem, f.errorString()));
            // Deleting first means a later recording replaces the earlier blob for the code.
            TXQuery apaga(QStringLiteral("DELETE FROM VOZ WHERE CODIGO = :codigo"));
            apaga.bind(QStringLiteral("codigo"), codigo);
            apaga.exec();
            TXQuery insere(QStringLiteral("INSERT INTO VOZ (CODIGO,TEM_VOZ,PROTECAO,VOZ) VALUES (:codigo,TRUE,FALSE,:voz)"));
            insere.bind(QStringLiteral("codigo"), codigo).bind(QStringLiteral("voz"), f.readAll());
            insere.exec();
        }
        t.commit();
    } catch (...) {
        if (arquivos)
            QFile::remove(destino);
        throw;
    }
}

void SalvaVozChamada(qint32 codigo, TChamada& c)
{
    // Nothing is done without an existing recording file.
    if (c.ArquivoGravacao.isEmpty() || !QFile::exists(c.ArquivoGravacao))
        return;
    // Stopped first so the file is complete before it is stored.
    if (c.Gravando)
        ParaGravacaoChamada(c);
    // A voice-mail recording with no stored call is handed to InsereChamada first; the -1 test
    // below is made after this call.
    if (codigo == -1 && c.Tipo == TipoVoiceMail)
        InsereChamada(codigo, c, true);
    if (codigo == -1) {
        const QString avulsa = guardaGravacaoAvulsa(c);
        c.ArquivoGravacao.clear();
        // The path is cleared before the error is raised, so the caller does not act on the moved
        // file.
        throw VekError(QStringLiteral("A gravação não pertence a nenhuma chamada salva e foi guardada em \"%1\".")
                           .arg(avulsa));
    }

    try {
        GravaVozChamada(codigo, c.Tipo, c.ArquivoGravacao);
    } catch (const VekError& e) {
        // Nothing of it is left half written; it waits for room.
        GravacoesPendentes().Acrescenta({codigo, c.Tipo, c.ArquivoGravacao});
        c.ArquivoGravacao.clear();
        throw VekError(e.message() + QStringLiteral("\r\nA gravação fica guardada e será salva quando houver espaço."));
    }
    // On success the temporary recording is removed.
    QFile::remove(c.ArquivoGravacao);
    c.ArquivoGravacao.clear();
}

void TocaVozChamada(qint32 codigo, const QString& destino)
{
    // A file for the code takes precedence; otherwise the blob in table VOZ is used.
    const QString arquivo = ArquivoVozChamada(codigo);
    QString saida = destino;
    if (QFile::exists(arquivo)) {
        if (saida.isEmpty())
            saida = CriaArquivoTemporario(QStringLiteral("TCCHAM-XXXXXX.WAV"))->fileName();
        CopiaSobrescrevendo(arquivo, saida);
    } else {
        TXQuery q(QStringLiteral("SELECT VOZ FROM VOZ WHERE CODIGO = :codigo AND TEM_VOZ = TRUE"));
        q.bind(QStringLiteral("codigo"), codigo);
        q.open();
        if (q.eof())
            throw VekError(QStringLiteral("Não há gravação guardada para a chamada %1.").arg(codigo));
        const QByteArray voz = q.field(0).asBlob();
        q.close();
        std::unique_ptr<QFileDevice> f;
        if (saida.isEmpty()) {
            f = CriaArquivoTemporario(QStringLiteral("TCCHAM-XXXXXX.WAV"));
            saida = f->fileName();
        } else {
            f = std::make_unique<QFile>(saida);
            if (!f->open(QIODevice::WriteOnly | QIODevice::Truncate))
                throw VekError(QStringLiteral("Erro ao gravar \"%1\": %2").arg(saida, f->errorString()));
        }
        // A short write or a failed flush raises an error with the device's text.
        if (f->write(voz) != voz.size() || !f->flush())
            throw VekError(QStringLiteral("Erro ao gravar \"%1\": %2").arg(saida, f->errorString()));
    }
    // Only a recording without a given destination is played; with a destination the call just
    // exports it.
    if (destino.isEmpty())
        Sons().TocaCopiaTemporaria(saida);
}

void RegistraGravacaoChamadas()
{
    TServicosChamada& s = ServicosChamada();
    s.ParaGravacaoChamada = [](TChamada& c) { ParaGravacaoChamada(c); };
    s.SalvaVozChamada = [](qint32 codigo, TChamada& c) { SalvaVozChamada(codigo, c); };
    GanchosLigacoes().IniciaGravacaoChamada = [](TChamada& c) {
        // Automatic starts are never forced. They use the configured duration, or 180 when there
        // is no Vek.
        IniciaGravacaoChamada(c, Vek ? Vek->ConfVoz.Duracao : 180, false);
    };
    GanchosAcoes().IniciaGravacaoChamada = [](TChamada& c, int limite, bool forcar) {
        IniciaGravacaoChamada(c, limite, forcar);
    };
    GanchosAcoes().ParaGravacaoChamada = [](TChamada& c) { ParaGravacaoChamada(c); };
    GanchosIndicadores().GravadorGravando = [] {
        // SonsExistentes may give null; the indicator is then off.
        const TSons* sons = SonsExistentes();
        return sons && sons->Gravando();
    };
}
