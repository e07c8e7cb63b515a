#include "terminal/live/ArquivosLigacoes.h"
#include "calls/ListaChamadas.h"
#include "calls/TextosChamada.h"
#include "core/state/Vek.h"
#include "core/util/Util.h"
#include "platform/VekError.h"
#include "terminal/live/AvisosTerminal.h"
#include "terminal/live/DiarioLigacoes.h"
#include "terminal/live/Ligacoes.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QStringDecoder>
#include <utility>
#include <QStringEncoder>

namespace {

const QLocale LocalArquivos(QLocale::Portuguese, QLocale::Brazil);

QString colunasLigacao(const QString& tipo, const QString& ramal, const QString& tronco, const QString& numero,
                       const QString& data, const QString& inicio)
{
    return FormataTexto(9, tipo) + u' ' + FormataTexto(6, ramal) + u' ' + FormataTexto(2, tronco) + u' '
        + FormataTexto(19, numero) + u' ' + FormataTexto(12, data) + u' ' + FormataTexto(10, inicio);
}

QString cabecalho(bool completo)
{
    QString l = colunasLigacao(QStringLiteral("Descrição:"), QStringLiteral("Ramal:"), QStringLiteral("L:"),
                               QStringLiteral("Número:"), QStringLiteral("Data:"), QStringLiteral("Início:"));
    if (completo)
        l += u' ' + FormataTexto(10, QStringLiteral("Duração")) + u' ' + FormataTexto(10, QStringLiteral("Custo"));
    return l;
}

QString linhaChamada(const TChamada& c)
{
    return colunasLigacao(NomeTipoChamada(c), RamalFlexivelSemAster(c.Ramal),
                          c.Tronco == 255 ? QStringLiteral(" ") : QString::number(c.Tronco + 1), c.Numero,
                          LocalArquivos.toString(c.Data, QLocale::ShortFormat),
                          c.Hora.toString(QStringLiteral("HH:mm:ss")));
}

// The files are read by other programs of the site: Windows-1252 text.
void gravaTexto(const QString& arquivo, const QStringList& linhas)
{
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        throw VekError(f.errorString());
    QStringEncoder enc("Windows-1252");
    if (!enc.isValid())
        enc = QStringEncoder(QStringConverter::Latin1);
    QString texto;
    for (const QString& l : linhas)
        texto += l + QStringLiteral("\r\n");
    const QByteArray dados = enc.encode(texto);
    // A buffered write that fails only when flushed would still be committed.
    if (f.write(dados) != dados.size() || !f.flush() || !f.commit())
        throw VekError(f.errorString());
}

} // namespace

QString ArquivoLigacoes()
{
    return QDir(Vek ? Vek->BaseDados : QString()).filePath(QStringLiteral("Ligacoes.txt"));
}

QString ArquivoLigacoesCompleta()
{
    return QDir(Vek ? Vek->BaseDados : QString()).filePath(QStringLiteral("LigacoesCompleta.txt"));
}

namespace {

void gravaLigacoes(const TListaChamadas& Lista)
{
    // The program's calls in the journal too (it reports its own failures).
    if (&Lista == ListaChamadas)
        DiarioLigacoes().Grava(Lista);
    ProtegeTerminal(QStringLiteral("Erro ao salvar as ligações em andamento.\r\nErro: "), [&] {
        QStringList linhas;
        if (Lista.Count() > 0) {
            linhas.append(cabecalho(false));
            for (int i = 0; i < Lista.Count(); ++i)
                linhas.append(linhaChamada(*Lista.PegaChamada(i)));
        }
        gravaTexto(ArquivoLigacoes(), linhas);
    });
}

// Lines a write could not take (a full disk): they go first with the next.
QStringList& linhasNaoGravadas()
{
    static QStringList l;
    return l;
}

void gravaLigacoesCompletas(const QStringList& recebidas)
{
    QStringList novas = std::exchange(linhasNaoGravadas(), {}) + recebidas;
    const bool gravou = ProtegeTerminal(QStringLiteral("Erro ao salvar o registro das ligações.\r\nErro: "), [&] {
        QStringList linhas;
        QFile f(ArquivoLigacoesCompleta());
        if (f.exists() && f.open(QIODevice::ReadOnly)) {
            QStringDecoder dec("Windows-1252");
            if (!dec.isValid())
                dec = QStringDecoder(QStringConverter::Latin1);
            const QString texto = dec.decode(f.readAll());
            linhas = texto.split(QStringLiteral("\r\n"));
            if (!linhas.isEmpty() && linhas.last().isEmpty())
                linhas.removeLast();
        }
        if (linhas.isEmpty())
            linhas.append(cabecalho(true));
        for (const QString& l : novas) {
            linhas.append(l);
            if (linhas.size() > MaximoLinhasLog)
                linhas.remove(1, linhas.size() - LinhasAposCorte);
        }
        gravaTexto(ArquivoLigacoesCompleta(), linhas);
    });
    if (!gravou) {
        // No more than the file itself keeps.
        if (novas.size() > LinhasAposCorte)
            novas.remove(0, novas.size() - LinhasAposCorte);
        linhasNaoGravadas() = std::move(novas);
    }
}

// Each write of a file costs a sync to the disk: a burst of changes in one
// turn of the event loop writes the first at once and the rest, together,
// when the turn is over.
struct TurnoArquivos {
    bool ocupadoLigacoes = false, ocupadoCompletas = false;   // written once in this turn
    bool ligacoes = false;          // Ligacoes.txt to write again
    QStringList completas;          // lines for LigacoesCompleta.txt
    QTimer* fim = nullptr;

    // True when the caller writes now; false when the end of the turn does.
    bool primeiro(bool& ocupado)
    {
        if (!QCoreApplication::instance())
            return true;
        if (!fim) {
            fim = new QTimer(QCoreApplication::instance());
            fim->setSingleShot(true);
            fim->setInterval(0);
            QObject::connect(fim, &QTimer::timeout, [this] { descarrega(); });
        }
        if (ocupado)
            return false;
        ocupado = true;
        fim->start();
        return true;
    }
    void descarrega()
    {
        ocupadoLigacoes = ocupadoCompletas = false;
        if (ligacoes && ListaChamadas)
            gravaLigacoes(*ListaChamadas);
        ligacoes = false;
        if (!completas.isEmpty()) {
            const QStringList novas = std::exchange(completas, {});
            gravaLigacoesCompletas(novas);
        }
    }
};

TurnoArquivos& turno()
{
    static TurnoArquivos t;
    return t;
}

} // namespace

void SalvaLigacoes(const TListaChamadas& Lista)
{
    // A list other than the program's is written at once.
    if (&Lista != ListaChamadas || turno().primeiro(turno().ocupadoLigacoes)) {
        gravaLigacoes(Lista);
        return;
    }
    turno().ligacoes = true;
}

void SalvaLigacaoCompleta(const TChamada& c)
{
    const QString linha = linhaChamada(c) + u' ' + FormataTexto(10, TextoTempo(c.Duracao)) + u' '
        + FormataTexto(10, LocalArquivos.toCurrencyString(c.Custo, QString(), 2).trimmed());
    // Lines still waiting go first, in order.
    if (turno().primeiro(turno().ocupadoCompletas)) {
        gravaLigacoesCompletas({linha});
        return;
    }
    turno().completas.append(linha);
}

void DescarregaArquivosLigacoes()
{
    turno().descarrega();
}
