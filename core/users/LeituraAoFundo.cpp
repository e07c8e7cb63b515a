/*
 * Runs read statements on a thread of its own by posting lambdas to a QObject that lives there, so
 * the connection is only touched on that thread. The constructor starts the thread; Le posts a job
 * that reads and then posts the rows or the error message back to Contexto's thread; Fecha posts a
 * close. All jobs go to the same object with queued calls, so they run in the order posted.
 */
#include "core/users/LeituraAoFundo.h"

#include "core/db/InterrupcaoConsulta.h"
#include "platform/VekError.h"

TLeituraAoFundo::TLeituraAoFundo(QString Nome)
    : nome_(std::move(Nome))
    , residente_(std::make_unique<QObject>())
{
    thread_.setObjectName(QStringLiteral("Leitura ") + nome_);
    // Queued calls run on the thread their target object lives on, so everything posted to
    // residente_ runs on thread_.
    residente_->moveToThread(&thread_);
    thread_.start();
}

TLeituraAoFundo::~TLeituraAoFundo()
{
    Fecha();
    // The quit is queued behind Fecha's close and any statements already asked for, so they all
    // run before the loop stops; wait then blocks until it has.
    QMetaObject::invokeMethod(residente_.get(), [] { QThread::currentThread()->quit(); }, Qt::QueuedConnection);
    thread_.wait();
}

void TLeituraAoFundo::Le(TOrigemLeitura Origem, QString Sql, TLimitesLeitura Limites,
                         std::shared_ptr<TInterrupcaoConsulta> Interrupcao, QObject* Contexto, Resposta Recebe)
{
    QMetaObject::invokeMethod(
        residente_.get(),
        [this, Origem = std::move(Origem), Sql = std::move(Sql), Limites, Interrupcao = std::move(Interrupcao),
         Contexto, Recebe = std::move(Recebe)] {
            TLeitura leitura;
            QString erro;
            try {
                // A connection that is missing or no longer open is dropped and opened again from
                // this call's Origem.
                if (!conexao_ || !conexao_->Aberta()) {
                    conexao_.reset();
                    conexao_ = std::make_unique<TConexaoLeitura>(nome_, Origem);
                }
                leitura = conexao_->Le(Sql, Limites, Interrupcao.get());
            } catch (const VekError& e) {
                // A non-empty erro marks the failure; leitura is then the default TLeitura.
                erro = e.message();
            } catch (const std::exception& e) {
                // Rows beyond what the memory holds, however the limits were set.
                erro = QString::fromLocal8Bit(e.what());
            }
            // Contexto lives until this thread ends (see the destructor).
            QMetaObject::invokeMethod(
                Contexto, [Recebe, leitura = std::move(leitura), erro]() mutable { Recebe(std::move(leitura), erro); },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void TLeituraAoFundo::Fecha()
{
    QMetaObject::invokeMethod(residente_.get(), [this] { conexao_.reset(); }, Qt::QueuedConnection);
}
