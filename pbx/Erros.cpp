/*
 * Builds the text of the PBX error dialog from a numbered code and a detail, and shows it through
 * the platform's message service. textoDoCodigo gives each known code its fixed sentence,
 * TextoErro joins that sentence with the code and the detail, and MostraErro displays the result.
 */
#include "pbx/Erros.h"

#include "platform/Messages.h"

namespace {
QString textoDoCodigo(int codigo)
{
    // Codes 1100-1112 name the programming area whose reception failed, and 1200-1203 a failed
    // function send. Any other code, including 1113-1118, which the dump decoder can also report,
    // gets the generic default sentence.
    switch (codigo) {
    case 1100: return QStringLiteral("Erro ao receber programação de perfil do Pabx.");
    case 1101: return QStringLiteral("Erro ao receber programação de configuração do Pabx.");
    case 1102: return QStringLiteral("Erro ao receber programação de siga-me do Pabx.");
    case 1103: return QStringLiteral("Erro ao receber programação de tronco do Pabx.");
    case 1104: return QStringLiteral("Erro ao receber programação de ramal do Pabx.");
    case 1105: return QStringLiteral("Erro ao receber programação de grupo do Pabx.");
    case 1106: return QStringLiteral("Erro ao receber programação de transbordo do Pabx.");
    case 1107: return QStringLiteral("Erro ao receber programação de prefixos do Pabx.");
    case 1108: return QStringLiteral("Erro ao receber programação de operadoras do Pabx.");
    case 1109: return QStringLiteral("Erro ao receber programação de números especiais do Pabx.");
    case 1110: return QStringLiteral("Erro ao receber programação de encaminhamento automático do Pabx.");
    case 1111: return QStringLiteral("Erro ao receber programação de call back automático do Pabx.");
    case 1112: return QStringLiteral("Erro ao receber programação de acessórios automático do Pabx.");
    case 1200: return QStringLiteral("Erro ao enviar função ao tronco.");
    case 1201: return QStringLiteral("Erro ao enviar função ao ramal.");
    case 1202: return QStringLiteral("Erro ao enviar função ao pabx.");
    case 1203: return QStringLiteral("Erro ao enviar função retenção ao pabx.");
    default: return QStringLiteral("Erro no VEK.");
    }
}
}

QString TextoErro(int Codigo, const QString& Detalhe)
{
    // -1 marks a message with no numbered text, so only the detail follows the prefix.
    if (Codigo == -1)
        return QStringLiteral("Erro: ") + Detalhe;
    // The code is padded to four digits with zeros, so 7 gives "0007 - ". Code 1104 gives "Erro:
    // 1104 - Erro ao receber programação de ramal do Pabx." then a new line, "Erro: " and the
    // detail.
    return QStringLiteral("Erro: ") + QStringLiteral("%1 - ").arg(Codigo, 4, 10, QLatin1Char('0'))
        + textoDoCodigo(Codigo) + QStringLiteral("\r\nErro: ") + Detalhe;
}

void MostraErro(int Codigo, const QString& Detalhe)
{
    Mensagens().error(TextoErro(Codigo, Detalhe));
}
