/*
 * Builds the code-68 programming commands for one door-phone setting each: the door phone's fixed
 * extension number, a one-digit setting selector and the value, cut to the command's room. When
 * the change comes from the web, each builder also copies the changed field into the live record.
 * Helpers give the descriptive names of lock and button modes, step between door phones with
 * wrap-around, and tell whether a door phone has no locks.
 */
#include "programming/extcommands/ProgsPorteiro.h"

#include "platform/VekError.h"

namespace {

QString NomeModoFechadura(quint8 Modo)
{
    static const char* const nomes[] = {"Pulsado", "Pulso Único", "Pulso portão elétrico", "Modo Contínuo"};
    // Modes outside 0..3 give an empty name, so the description ends after the colon.
    return Modo < 4 ? QString::fromUtf8(nomes[Modo]) : QString();
}

QString NomeModoBotoeira(quint8 Modo)
{
    static const char* const nomes[] = {"Bloqueia botoeira", "Aciona fechadura 1", "Aciona fechadura 2",
                                        "Aciona as duas"};
    return Modo < 4 ? QString::fromUtf8(nomes[Modo]) : QString();
}

// One door-phone builder: E + the setting, cut to its room.
template <class Gera, class Copia>
void ConstroiPorteiro(TContextoComandos& C, quint8 Porteiro, quint8 Web, const char* Falha, int Tamanho, Gera&& gera,
              Copia&& copia)
{
    Comandos::Efetua(QString::fromUtf8(Falha) + QStringLiteral("\r\nErro: "), [&] {
        // An out-of-range index throws inside Efetua, and nothing is queued.
        if (Porteiro >= Pabx::Porteiros)
            throw VekError(QStringLiteral("Porteiro inválido: %1.").arg(Porteiro));
        const TRPorteiro& p = C.Edicao.Porteiros[Porteiro];
        const QString e = C.Numeracao().RamalFixo(p.fwRamal);
        QString descricao;
        // For example, fixed number "201" with fbFech1 = 2 gives "20112", which fits the 10
        // characters. Characters beyond Tamanho are dropped.
        const QString parametro = (e + gera(p, descricao)).left(Tamanho);
        C.Armazena(68, parametro, descricao, Web);
        // Only web changes are copied into the live record. For other changes, the live record is
        // left unchanged here.
        if (Web)
            copia(C.Vivo().Porteiros[Porteiro], p);
    });
}

} // namespace

void EfeProgPorteiroModoFechadura1(TContextoComandos& C, quint8 Porteiro, quint8 Web)
{
    ConstroiPorteiro(
        C, Porteiro, Web, "Erro ao efetuar programação de porteiro modo fechadura 1.", 10,
        [](const TRPorteiro& p, QString& d) {
            d = QStringLiteral("Modo de ativação da fechadura 1 foi alterado para: ") + NomeModoFechadura(p.fbFech1);
            // Selectors 1 through 6 identify the setting: lock 1 mode, lock 2 mode, lock 1 time,
            // lock 2 time, button mode and block.
            return QStringLiteral("1") + QString::number(p.fbFech1);
        },
        [](TRPorteiro& v, const TRPorteiro& e) { v.fbFech1 = e.fbFech1; });
}

void EfeProgPorteiroModoFechadura2(TContextoComandos& C, quint8 Porteiro, quint8 Web)
{
    ConstroiPorteiro(
        C, Porteiro, Web, "Erro ao efetuar programação de porteiro modo fechadura 2.", 10,
        [](const TRPorteiro& p, QString& d) {
            d = QStringLiteral("Modo de ativação da fechadura 2 foi alterado para: ") + NomeModoFechadura(p.fbFech2);
            return QStringLiteral("2") + QString::number(p.fbFech2);
        },
        [](TRPorteiro& v, const TRPorteiro& e) { v.fbFech2 = e.fbFech2; });
}

void EfeProgPorteiroTempoFechadura1(TContextoComandos& C, quint8 Porteiro, quint8 Web)
{
    ConstroiPorteiro(
        C, Porteiro, Web, "Erro ao efetuar programação porteiro tempo fechadura 1.", 15,
        [](const TRPorteiro& p, QString& d) {
            // Times have a 15-character command, which leaves room for longer values than the
            // modes.
            d = QStringLiteral("Tempo de abertura fechadura(1) foi alterado para: ") + QString::number(p.fwTempoFech1);
            return QStringLiteral("3") + QString::number(p.fwTempoFech1);
        },
        [](TRPorteiro& v, const TRPorteiro& e) { v.fwTempoFech1 = e.fwTempoFech1; });
}

void EfeProgPorteiroTempoFechadura2(TContextoComandos& C, quint8 Porteiro, quint8 Web)
{
    ConstroiPorteiro(
        C, Porteiro, Web, "Erro ao efetuar programação tempo fechadura 2.", 15,
        [](const TRPorteiro& p, QString& d) {
            d = QStringLiteral("Tempo de abertura fechadura(2) foi alterado para: ") + QString::number(p.fwTempoFech2);
            return QStringLiteral("4") + QString::number(p.fwTempoFech2);
        },
        [](TRPorteiro& v, const TRPorteiro& e) { v.fwTempoFech2 = e.fwTempoFech2; });
}

void EfeProgPorteiroModoBotoeira(TContextoComandos& C, quint8 Porteiro, quint8 Web)
{
    ConstroiPorteiro(
        C, Porteiro, Web, "Erro ao efetuar programação de porteiro modo botoeira.", 10,
        [](const TRPorteiro& p, QString& d) {
            d = QStringLiteral("Modo de ativação da botoeira foi alterado para: ") + NomeModoBotoeira(p.fbBotoeira);
            return QStringLiteral("5") + QString::number(p.fbBotoeira);
        },
        [](TRPorteiro& v, const TRPorteiro& e) { v.fbBotoeira = e.fbBotoeira; });
}

void EfeProgPorteiroBloco(TContextoComandos& C, quint8 Porteiro, quint8 Web)
{
    ConstroiPorteiro(
        C, Porteiro, Web, "Erro ao efetuar programação de porteiro bloco.", 15,
        [Porteiro](const TRPorteiro& p, QString& d) {
            // The command carries at most three characters of the block, while the description
            // shows the full D2 text.
            const QString bloco = Comandos::D2(p.fbBloco).left(3);
            d = QStringLiteral("Bloco do porteiro (") + Comandos::D2(Porteiro + 1) +
                QStringLiteral(") foi alterado para: ") + Comandos::D2(p.fbBloco);
            return QStringLiteral("6") + bloco;
        },
        [](TRPorteiro& v, const TRPorteiro& e) { v.fbBloco = e.fbBloco; });
}

quint8 PorteiroAnterior(quint8 Atual)
{
    // Going back from 0, or from any index outside the used range, wraps to the last used door
    // phone.
    return Atual == 0 || Atual >= Pabx::PorteirosUsados ? Pabx::PorteirosUsados - 1 : Atual - 1;
}

quint8 PorteiroSeguinte(quint8 Atual)
{
    // Moving forward from the last used door phone wraps to 0.
    return Atual + 1 >= Pabx::PorteirosUsados ? 0 : Atual + 1;
}

bool PorteiroSemFechaduras(const TRProgramacoes& Edicao, quint8 Porteiro)
{
    // This is false without a service board or for an invalid index. Otherwise it is true only
    // when the door phone's extension index is 2 or 3.
    if (Porteiro >= Pabx::Porteiros || Edicao.fbNumPlacaServicos == 0)
        return false;
    const quint16 r = Edicao.Porteiros[Porteiro].fwRamal;
    return r == 2 || r == 3;
}
