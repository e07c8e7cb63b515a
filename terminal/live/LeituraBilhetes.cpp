#include "terminal/live/LeituraBilhetes.h"
#include "core/link/Buffer.h"
#include "core/link/ComandosLink.h"
#include "core/state/Vek.h"
#include "core/util/Util.h"
#include "platform/ErrorGuard.h"
#include "terminal/Chamada.h"
#include "terminal/classify/ClassificaChamada.h"
#include "terminal/live/AvisosTerminal.h"
#include "terminal/live/ChamadasPendentes.h"
#include "terminal/live/Ligacoes.h"

namespace {

// Bytes 3 to 36 of a call ticket.
constexpr int TamanhoBilhete = 34;
// The packed number: bytes 9 to 18 at most.
constexpr int BytesNumeroBilhete = 10;

QTime horaBilhete(const TBuffer& b, int p)
{
    return QTime(b.LeByte(p), b.LeByte(p + 1), b.LeByte(p + 2));
}

} // namespace

std::optional<TBilheteDecodificado> DecodificaBilhete(const TBuffer& b)
{
    b.Exige(3, 3);
    const quint8 tipo = b.LeByte(5);
    if (tipo != 0 && tipo != 1 && tipo != 252)
        return std::nullopt;
    b.Exige(3, TamanhoBilhete);
    TBilheteDecodificado r;
    r.Chamada = std::make_unique<TChamada>();
    TChamada& c = *r.Chamada;
    c.DefineTipo(tipo == 0 ? 1 : tipo == 1 ? 0 : 2);
    c.Ramal = b.LeWord(6);
    c.RamalLog = QString::number(b.LeWord(33));
    c.Tronco = b.LeByte(8);
    if (tipo == 1) {
        c.RamalA = b.LeWord(9);
        c.RamalALog = QString::number(b.LeWord(35));
        DefineNumeroChamada(c, c.RamalALog);
    } else {
        DefineNumeroChamada(c, LimpaNumero(BcdParaTexto(b.Bytes.data() + 9, BytesNumeroBilhete)));
    }
    if (b.LeByte(19) == 'N')
        c.DefineTipo(3);
    c.Data = QDate(2000 + b.LeByte(22), b.LeByte(21), b.LeByte(20));
    c.Hora = horaBilhete(b, 24);
    const QTime duracao = horaBilhete(b, 28);
    c.Duracao = duracao.isValid() ? duracao.msecsSinceStartOfDay() / 1000 : 0;
    r.Valida = c.Data.isValid() && c.Hora.isValid();
    c.Senha = b.LeByte(32);
    c.Finalizada = true;
    return r;
}

TLeituraBilhetes& LeituraBilhetes()
{
    static TLeituraBilhetes l;
    return l;
}

void TLeituraBilhetes::RecebeBilhete(const TBuffer& b)
{
    b.Exige(3, 3);
    const quint8 restantes = b.LeByte(3);
    // The count is applied whatever the decoding gives, so that a last ticket
    // that cannot be read still ends the reading.
    ProtegeTerminal(QStringLiteral("Erro ao receber bilhete\r\nErro: "), [&] {
        std::optional<TBilheteDecodificado> d = DecodificaBilhete(b);
        if (!d) {
            if (GanchosLigacoes().RecebeBilheteEvento)
                GanchosLigacoes().RecebeBilheteEvento(b);
            return;
        }
        if (d->Valida)
            ChamadasPendentes().ArmazenaBilhete(std::move(d->Chamada));
    });
    if (!Vek)
        return;
    Vek->BilhetesPendentes = restantes;
    if (restantes == 0) {
        Vek->LeituraBilhetesConcluida = 1;
        ChamadasPendentes().TentaNovamente();
    } else {
        // Kept safe above: the next one is asked for now.
        SolicitaBilhetes();
    }
}
