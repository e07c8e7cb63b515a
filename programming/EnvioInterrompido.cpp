/*
 * Keeps, per instance, a text file describing a sending in progress. Inicia writes a header, the
 * start time and one "p" line per packet; Confirma appends a "c" line for each number
 * acknowledged; Conclui deletes the file; Le reads what a cut-short sending left. Le answers
 * nullopt when no file exists, and a Marca with Legivel false when the file is too big or any line
 * fails to parse. Otherwise it answers with the packets never confirmed.
 */
#include "programming/EnvioInterrompido.h"

#include "core/state/Vek.h"
#include "pbx/GravacaoArquivo.h"
#include "pbx/Pacote.h"
#include "platform/Clock.h"
#include "platform/VekError.h"
#include "programming/ListaProgs.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>

Q_LOGGING_CATEGORY(lcEnvioInterrompido, "vek.programacao.envio")

namespace {

// Le rejects any file whose first whole line differs from this.
const QByteArray kCabecalho = "VEK-ENVIO 1";
// Larger than any change list (a whole programming is some 1,500 packets).
constexpr qint64 kTamanhoMaximoMarca = 8 * 1024 * 1024;

}

QString TEnvioInterrompido::Arquivo()
{
    // Each MULTI instance drives a link of its own.
    return PastaDadosPrograma() + QStringLiteral("EnvioProgramacoes") + SufixoInstancia() + QStringLiteral(".pendente");
}

void TEnvioInterrompido::Inicia(const TListaProgs& Lista)
{
    QByteArray texto = kCabecalho + '\n';
    texto += "inicio " + Clock::now().toString(Qt::ISODate).toLatin1() + '\n';
    for (int i = 0; i < Lista.Count(); ++i) {
        const TProgramacao* p = Lista.PegaProgramacao(i);
        // Fields are "p number code flag hex-data description". The description is
        // percent-encoded, so its spaces cannot add fields.
        texto += "p " + QByteArray::number(p->Numero) + ' ' + QByteArray::number(p->Codigo) + ' '
                 + (p->ComandoRamal ? '1' : '0') + ' ' + p->Dados().toHex() + ' '
                 + p->Descricao.toUtf8().toPercentEncoding() + '\n';
    }
    const QString erro = TGravacaoArquivo::Grava(Arquivo(), texto);
    if (!erro.isEmpty())
        qCWarning(lcEnvioInterrompido).noquote()
            << QStringLiteral("A marca do envio não pôde ser gravada em %1: %2").arg(Arquivo(), erro);
}

void TEnvioInterrompido::Confirma(quint64 Numero)
{
    // Only appends to a mark Inicia wrote. The file is opened and closed on each call, so each
    // line is in the file before the next packet.
    QFile f(Arquivo());
    if (!f.exists())
        return;   // the mark could not be written: said when the sending began
    // Appended as it comes: a process killed afterwards keeps the line.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append) || f.write("c " + QByteArray::number(Numero) + '\n') < 0)
        qCWarning(lcEnvioInterrompido).noquote()
            << QStringLiteral("A confirmação do pacote não pôde ser marcada em %1").arg(Arquivo());
}

void TEnvioInterrompido::Conclui()
{
    QFile::remove(Arquivo());
}

std::optional<TEnvioInterrompido::Marca> TEnvioInterrompido::Le()
{
    QFile f(Arquivo());
    if (!f.exists())
        return std::nullopt;
    Marca m;
    m.Legivel = false;
    // An "inicio" line replaces this modification time, so an unreadable mark still reports a
    // start.
    m.Inicio = QFileInfo(f).lastModified();
    if (!f.open(QIODevice::ReadOnly) || f.size() > kTamanhoMaximoMarca)
        return m;
    // split('\n') leaves an empty last element when the file ends in a newline. Dropping the last
    // element removes either that or a half-written line.
    QList<QByteArray> linhas = f.readAll().split('\n');
    // A last line with no end was being written when the process died.
    if (!linhas.isEmpty())
        linhas.removeLast();
    if (linhas.isEmpty() || linhas.front().trimmed() != kCabecalho)
        return m;
    std::vector<std::unique_ptr<TProgramacao>> todas;
    QSet<quint64> confirmados;
    bool ok = true;
    // The first malformed line ends the loop with ok false, and the whole mark is then unreadable
    // rather than partly offered.
    for (qsizetype i = 1; i < linhas.size() && ok; ++i) {
        const QByteArray& l = linhas[i];
        if (l.isEmpty())
            continue;
        const QList<QByteArray> c = l.split(' ');
        if (c[0] == "inicio" && c.size() == 2) {
            const QDateTime d = QDateTime::fromString(QString::fromLatin1(c[1]), Qt::ISODate);
            ok = d.isValid();
            if (ok)
                m.Inicio = d;
        } else if (c[0] == "p" && (c.size() == 5 || c.size() == 6)) {
            bool n = false, cod = false;
            auto p = std::make_unique<TProgramacao>();
            p->Numero = c[1].toULongLong(&n);
            const uint codigo = c[2].toUInt(&cod);
            // The code must fit the quint8 it is stored in, and the flag must be exactly 0 or 1.
            ok = n && cod && codigo <= 255 && (c[3] == "0" || c[3] == "1");
            if (!ok)
                break;
            p->Codigo = quint8(codigo);
            p->ComandoRamal = c[3] == "1";
            p->Descricao = c.size() == 6 ? QString::fromUtf8(QByteArray::fromPercentEncoding(c[5])) : QString();
            try {
                p->DefinePacote(QByteArray::fromHex(c[4]));
            } catch (const VekError&) {
                ok = false;
                break;
            }
            todas.push_back(std::move(p));
        } else if (c[0] == "c" && c.size() == 2) {
            bool n = false;
            // A number that matches no "p" line is kept and simply confirms nothing.
            confirmados.insert(c[1].toULongLong(&n));
            ok = n;
        } else {
            ok = false;
        }
    }
    if (!ok || todas.empty())
        return m;
    m.Legivel = true;
    // Each pending packet moves into the Marca in file order. A packet whose number was confirmed
    // is dropped here.
    for (auto& p : todas) {
        if (p->Codigo == Pacote::FimProgramacoes)
            continue;
        ++m.Total;
        if (confirmados.contains(p->Numero))
            ++m.Confirmados;
        else
            m.Pendentes.push_back(std::move(p));
    }
    return m;
}
