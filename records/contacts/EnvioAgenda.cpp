/*
 * Builds the PBX phone-book entries from the contact list and uploads them one frame at a time.
 * MontaEnvioAgenda turns shared contacts with a usable main phone into consecutive positions.
 * TEnvioAgenda then keeps at most one frame pending, follows it through PedidosPabx, and advances
 * when an answer arrives. A lost frame only clears the pending number, so the timer's Verifica
 * sends that same entry again.
 */
#include "records/contacts/EnvioAgenda.h"

#include "contactlist/ListaContatos.h"
#include "core/link/Buffer.h"
#include "core/link/ComandosLink.h"
#include "core/link/PedidosPabx.h"

#include <QPointer>

namespace {
bool SoDigitos(const QString& t)
{
    // Only ASCII '0' to '9' pass, so blanks, dashes or parentheses in the phone reject the whole
    // number.
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}
}

QString DigitosAgendaPabx(const TRTelefoneContato& t)
{
    const QString numero = t.DDD.trimmed() + t.Numero.trimmed();
    if (!SoDigitos(numero))
        return {};
    // For area code "11" and number "33334444" this gives "001133334444A", 13 characters, which
    // fits within 17. Anything longer than 17 answers empty.
    const QString digitos = QStringLiteral("00") + numero + QLatin1Char('A');
    return digitos.size() <= MaximoDigitosAgendaPabx ? digitos : QString();
}

std::vector<TEntradaAgendaPabx> MontaEnvioAgenda(const TListaContatos& lista, std::vector<TContatoForaAgenda>* fora)
{
    std::vector<TEntradaAgendaPabx> entradas;
    // The loop stops once 139 entries are built, so contacts beyond that point are neither sent
    // nor listed in fora.
    for (int i = 0; i < lista.Count() && int(entradas.size()) < CapacidadeAgendaPabx; ++i) {
        const TContato* c = lista.PegaContato(i);
        // Contacts with TIPO_CONTATO set are skipped without an entry in fora. Only a bad phone
        // number gets a reason.
        if (!c || c->TIPO_CONTATO)
            continue;
        const QString digitos = DigitosAgendaPabx(c->Telefones[TelefonePrincipal]);
        if (digitos.isEmpty()) {
            if (fora)
                fora->push_back({c->CODIGO, c->NOME, QStringLiteral("telefone principal inválido ou longo demais")});
            continue;
        }
        TEntradaAgendaPabx e;
        // Positions count only the kept entries, so skipped contacts leave no gaps: the third kept
        // contact gets 12, and the 139th gets 148.
        e.Posicao = quint8(PrimeiraPosicaoAgendaPabx + int(entradas.size()));
        e.Digitos = digitos;
        e.Codigo = c->CODIGO;
        e.Nome = c->NOME;
        entradas.push_back(e);
    }
    return entradas;
}

TEnvioAgenda::TEnvioAgenda(QObject* parent) : QObject(parent)
{
    // A public member, so it can be replaced. The default queues a real frame and reports its
    // number.
    Envia = [](quint8 posicao, const QString& digitos) -> std::optional<quint64> {
        auto quadro = QuadroAgendaPabx(posicao, digitos);
        // No retry question per entry: the upload itself sends again what the link gave up on.
        quadro->Perguntar = false;
        return EnviaPabxNumerado(std::move(quadro));
    };
    timer_.setInterval(IntervaloVerificacao);
    connect(&timer_, &QTimer::timeout, this, &TEnvioAgenda::Verifica);
}

void TEnvioAgenda::Inicia(std::vector<TEntradaAgendaPabx> entradas)
{
    entradas_ = std::move(entradas);
    atual_ = 0;
    reenvios_ = 0;
    // Everything is reset, including a frame still pending from an earlier run. That frame's late
    // answer is then ignored by the number check in Respondida.
    pendente_.reset();
    semLink_ = false;
    ativo_ = true;
    timer_.start();
    // Progress starts at zero. With an empty list, EnviaProxima emits Concluido at once and stops
    // the timer.
    emit Progresso(0, int(entradas_.size()));
    EnviaProxima();
}

void TEnvioAgenda::Cancela()
{
    if (!ativo_)
        return;
    ativo_ = false;
    pendente_.reset();
    timer_.stop();
    emit Concluido();
}

void TEnvioAgenda::EnviaProxima()
{
    // Keeps the one-frame-in-flight rule: nothing is sent while a number is pending.
    if (!ativo_ || pendente_)
        return;
    if (atual_ >= entradas_.size()) {
        ativo_ = false;
        timer_.stop();
        emit Concluido();
        return;
    }
    const TEntradaAgendaPabx& e = entradas_[atual_];
    // When there is no Envia or no link, nothing becomes pending and semLink_ is set. The next
    // timer tick tries the same entry, since atual_ did not move.
    pendente_ = Envia ? Envia(e.Posicao, e.Digitos) : std::nullopt;
    // Cleared by the next answer, not by a frame merely queued.
    if (!pendente_) {
        semLink_ = true;
        return;
    }
    // An answer after a cancel, or after the upload has moved on, is dropped.
    const quint64 numero = *pendente_;
    // The callbacks hold a QPointer and the frame's number, so they do nothing once this object is
    // gone.
    const QPointer<TEnvioAgenda> envio(this);
    PedidosPabx().Acompanha(numero, {[envio, numero](const TBuffer& r) {
                                         if (envio)
                                             envio->Respondida(numero, r);
                                     },
                                     [envio, numero] {
                                         if (envio)
                                             envio->Perdida(numero);
                                     }});
}

void TEnvioAgenda::Respondida(quint64 numero, const TBuffer& resposta)
{
    // Comparing the optional with the number is false when nothing is pending, so stray or stale
    // answers are dropped.
    if (!ativo_ || pendente_ != numero)
        return;
    pendente_.reset();
    semLink_ = false;
    // The PBX answers 1 for an entry it stored.
    entradas_[atual_].Estado = resposta.TemDados(3, 1) && resposta.LeByte(3) == 1 ? TEntradaAgendaPabx::Confirmada
                                                                                   : TEntradaAgendaPabx::Recusada;
    ++atual_;
    emit Progresso(Respondidas(), int(entradas_.size()));
    EnviaProxima();
}

void TEnvioAgenda::Perdida(quint64 numero)
{
    if (!ativo_ || pendente_ != numero)
        return;
    // Given up or dropped with the link: the same entry goes again.
    pendente_.reset();
    semLink_ = true;
    // No send happens here; the resend waits for the next Verifica, up to 500 ms later. Each loss
    // adds one to reenvios_.
    ++reenvios_;
}

void TEnvioAgenda::Verifica()
{
    if (!ativo_)
        return;
    PedidosPabx().Verifica();
    EnviaProxima();
}

int TEnvioAgenda::Respondidas() const
{
    // Counts both confirmed and refused entries, that is, every entry no longer pending.
    return int(entradas_.size()) - Contagem(TEntradaAgendaPabx::Pendente);
}

int TEnvioAgenda::Contagem(TEntradaAgendaPabx::Situacao estado) const
{
    int n = 0;
    for (const TEntradaAgendaPabx& e : entradas_)
        n += e.Estado == estado;
    return n;
}

TEnvioAgenda& EnvioAgenda()
{
    // A function-local static: a single upload object, built on the first call.
    static TEnvioAgenda envio;
    return envio;
}
