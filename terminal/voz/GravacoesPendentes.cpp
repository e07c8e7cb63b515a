/*
 * Keeps a queue of recordings waiting to be written to their stored calls and retries them on a
 * timer. Acrescenta queues one, rewrites the journal and starts the timer. On each timeout, while
 * the database is open, TentaNovamente passes every entry to GravaVozChamada and deletes its file
 * on success. It drops entries whose file is gone or whose call no longer exists, and keeps those
 * that threw VekError. DefineDiario loads the journal left by an earlier run, and gravaDiario
 * rewrites that journal after each change, or deletes it once the queue is empty.
 */
#include "terminal/voz/GravacoesPendentes.h"
#include "core/db/BancoDados.h"
#include "core/db/XQuery.h"
#include "core/state/Vek.h"
#include "platform/ErroSistema.h"
#include "platform/Paths.h"
#include "platform/VekError.h"
#include "terminal/live/AvisosTerminal.h"
#include "terminal/voz/GravacaoChamada.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Only recordings of the private temporary folder are taken back from the journal.
bool arquivoPrivado(const QString& arquivo)
{
    // Both paths are made canonical, so links or ".." cannot lead outside the folder. A missing
    // folder gives an empty pasta; the isEmpty check stops the prefix from becoming "/", which
    // every absolute path would match. The added '/' keeps ".../tmp2/x" from matching a folder
    // ".../tmp".
    const QString pasta = QFileInfo(Paths::privateTempFolder()).canonicalFilePath();
    const QFileInfo f(arquivo);
    return f.isFile() && !pasta.isEmpty() && f.canonicalFilePath().startsWith(pasta + u'/');
}

bool chamadaExiste(qint32 codigo)
{
    TXQuery q(QStringLiteral("SELECT CODIGO FROM CHAMADAS WHERE CODIGO = :codigo"));
    q.bind(QStringLiteral("codigo"), codigo);
    q.open();
    return !q.eof();
}

} // namespace

TGravacoesPendentes& GravacoesPendentes()
{
    static TGravacoesPendentes g;
    return g;
}

QString ArquivoGravacoesPendentes()
{
    return QDir(Vek ? Vek->BaseDados : QString()).filePath(QStringLiteral("GravacoesPendentes.txt"));
}

void TGravacoesPendentes::Acrescenta(const Pendente& g)
{
    fila_.push_back(g);
    gravaDiario();
    if (!timer_.isActive()) {
        // UniqueConnection lets both this and DefineDiario connect without TentaNovamente running
        // twice per timeout.
        connect(&timer_, &QTimer::timeout, this, &TGravacoesPendentes::TentaNovamente, Qt::UniqueConnection);
        timer_.start(RetentativaMs);
    }
}

void TGravacoesPendentes::TentaNovamente()
{
    // With the database closed, the queue and the timer are left as they are, so the next timeout
    // tries again.
    if (!BancoAberto())
        return;
    std::vector<Pendente> restam;
    for (const Pendente& g : fila_) {
        try {
            if (!QFileInfo(g.Arquivo).isFile())
                continue;   // gone: nothing left to store
            if (!chamadaExiste(g.Codigo)) {
                AvisaTerminal(QStringLiteral("A chamada %1 não existe mais; a gravação ficou em \"%2\".")
                                  .arg(g.Codigo)
                                  .arg(g.Arquivo));
                continue;
            }
            GravaVozChamada(g.Codigo, g.Tipo, g.Arquivo);
            // The file is deleted only after GravaVozChamada returned; a throw skips this line and
            // keeps the entry.
            QFile::remove(g.Arquivo);
        } catch (const VekError&) {
            restam.push_back(g);
        }
    }
    // Entries not put into restam (stored, file gone, call gone) leave the queue here.
    fila_.swap(restam);
    gravaDiario();
    if (fila_.empty())
        timer_.stop();
}

void TGravacoesPendentes::DefineDiario(const QString& Arquivo)
{
    diario_ = Arquivo;
    QFile f(diario_);
    if (diario_.isEmpty() || !f.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    while (!f.atEnd()) {
        const QString linha = QString::fromUtf8(f.readLine()).trimmed();
        bool ok1 = false, ok2 = false;
        Pendente g;
        // A line is "code;type;path". section(u';', 2) takes the rest of the line, so
        // "17;1;/t/a;b.wav" keeps the path "/t/a;b.wav".
        g.Codigo = linha.section(u';', 0, 0).toInt(&ok1);
        g.Tipo = quint8(linha.section(u';', 1, 1).toUInt(&ok2));
        g.Arquivo = linha.section(u';', 2);
        if (ok1 && ok2 && arquivoPrivado(g.Arquivo))
            fila_.push_back(g);
    }
    f.close();
    gravaDiario();
    if (!fila_.empty()) {
        connect(&timer_, &QTimer::timeout, this, &TGravacoesPendentes::TentaNovamente, Qt::UniqueConnection);
        timer_.start(RetentativaMs);
    }
}

void TGravacoesPendentes::Descarta()
{
    fila_.clear();
    timer_.stop();
}

void TGravacoesPendentes::gravaDiario()
{
    if (diario_.isEmpty())
        return;
    if (fila_.empty()) {
        QFile::remove(diario_);
        return;
    }
    QSaveFile f(diario_);
    bool ok = f.open(QIODevice::WriteOnly | QIODevice::Text);
    for (const Pendente& g : fila_)
        ok = ok && f.write(QStringLiteral("%1;%2;%3\n").arg(g.Codigo).arg(g.Tipo).arg(g.Arquivo).toUtf8()) > 0;
    if (ok && f.commit())
        return;
    AvisaTerminal(QStringLiteral("Erro ao guardar as gravações pendentes.\r\nErro: ") + DesisteGravacao(f));
}
