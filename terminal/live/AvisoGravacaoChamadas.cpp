/*
 * Keeps the one lasting state the main window shows for ended calls that wait on the database, and
 * hands each change to the installed display callback. A failed Tentativa records the reason and
 * full text. While entries remain, the waiting text shows. Once none remain, a "saved at" text
 * shows, and a single-shot timer clears it after DuracaoGravadasMs.
 */
#include "terminal/live/AvisoGravacaoChamadas.h"
#include "platform/Clock.h"

namespace {

// The reason of a failure without the action's words, short enough for the
// status bar: "database or disk is full" out of "Erro ao salvar a
// chamada.\r\nErro: database or disk is full", and that (SQLite's words for
// a full disk) said as the program says it.
QString motivo(const QString& Falha)
{
    // A full disk is matched before the "Erro: " split, so it wins over anything else the text
    // says.
    if (Falha.contains(QStringLiteral("database or disk is full"), Qt::CaseInsensitive))
        return QStringLiteral("sem espaço no disco");
    const QString marca = QStringLiteral("Erro: ");
    // The last "Erro: " is taken; without one, the whole text is used. Example: "A.\r\nErro:
    // timeout.\r\nB" becomes "timeout.\r\nB", then "timeout." after the section, then "timeout"
    // after the chop.
    const qsizetype i = Falha.lastIndexOf(marca);
    QString m = i < 0 ? Falha : Falha.mid(i + marca.size());
    m = m.section(QStringLiteral("\r\n"), 0, 0).trimmed();
    if (m.endsWith(u'.'))
        m.chop(1);
    return m;
}

} // namespace

TAvisoGravacaoChamadas& AvisoGravacaoChamadas()
{
    static TAvisoGravacaoChamadas a;
    return a;
}

void TAvisoGravacaoChamadas::Tentativa(bool Falhou, int Restantes, bool SoNaMemoria, const QStringList& Falhas)
{
    // Only a failed try records a reason, so a later success with entries still left keeps the
    // last failure's reason and text.
    if (Falhou) {
        esperando_ = true;
        motivo_ = motivo(Falhas.value(0));
        falhas_ = Falhas.join(QStringLiteral("\r\n"));
    }
    // With no earlier failure there is nothing to say, even while entries remain.
    if (!esperando_)
        return;
    if (Restantes > 0) {
        aguardando(SoNaMemoria);
        return;
    }
    // The last of them is in the log.
    esperando_ = false;
    Estado e;
    e.Texto = QStringLiteral("As chamadas que aguardavam foram salvas às %1.")
                  .arg(Clock::now().toString(QStringLiteral("HH:mm:ss")));
    e.Detalhe = QStringLiteral("O banco de dados voltou a gravar. A falha anterior:\r\n") + falhas_;
    muda(std::move(e));
    // The timer is made on first use and then reused. The check in the lambda keeps it from
    // clearing a waiting message shown after the restart.
    if (!apaga_) {
        apaga_ = std::make_unique<QTimer>();
        apaga_->setSingleShot(true);
        QObject::connect(apaga_.get(), &QTimer::timeout, [this] {
            if (!esperando_)
                muda({});
        });
    }
    apaga_->start(DuracaoGravadasMs);
}

void TAvisoGravacaoChamadas::Aguardam(bool SoNaMemoria)
{
    if (esperando_)
        aguardando(SoNaMemoria);
}

void TAvisoGravacaoChamadas::aguardando(bool SoNaMemoria)
{
    // Stops a pending clear, so the "saved" timer cannot wipe this waiting message.
    if (apaga_)
        apaga_->stop();
    Estado e;
    e.Alerta = true;
    e.Texto = QStringLiteral("Chamadas aguardando gravação") + (SoNaMemoria ? QStringLiteral(", só na memória") : QString())
              + (motivo_.isEmpty() ? QString() : QStringLiteral(": ") + motivo_);
    e.Detalhe = falhas_
                + (SoNaMemoria
                       ? QStringLiteral("\r\nO arquivo de chamadas pendentes também não pôde ser gravado: as chamadas "
                                        "estão só na memória e se perdem se o programa for fechado.")
                       : QStringLiteral("\r\nAs chamadas ficam guardadas e serão salvas quando o banco voltar."));
    muda(std::move(e));
}

void TAvisoGravacaoChamadas::Reinicia()
{
    esperando_ = false;
    motivo_.clear();
    falhas_.clear();
    if (apaga_)
        apaga_->stop();
    muda({});
}

void TAvisoGravacaoChamadas::muda(Estado Novo)
{
    // Equal states are dropped, so repeated Aguardam calls with the same flag reach the display
    // only once.
    if (Novo == estado_)
        return;
    estado_ = std::move(Novo);
    if (exibicao_)
        exibicao_(estado_);
}
