/*
 * Builds user searches, shift summaries and the users register, TCadastroUsuarios, a cursor over
 * the USUARIOS codes in code order. Abre reads the codes with carregaCodigos and the current row
 * with carregaRegistro; each move first settles unsaved edits through VerificaAlteracoes. Edits
 * change registro_ after Edita or Novo set the state, and ConfirmaCodigo and ConfirmaLogin check
 * fields as they are left. Salva runs the completeness and administrator checks. Then, in one
 * transaction, it rechecks the login and code, moves related records of a changed code, writes the
 * row, and reloads the codes, the record and the program's user list. codigoOriginal_ keeps the
 * row's stored code and codigoProposto_ the code Novo proposed; changed codes are compared against
 * these.
 */
#include "core/users/CadastroUsuarios.h"

#include "core/db/ConverteSQL.h"
#include "core/db/BancoDados.h"
#include "core/db/Esquema.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "core/state/Vek.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/NumeracaoUsuarios.h"
#include "core/users/Permissoes.h"
#include "core/users/RegistrosUsuario.h"
#include "core/users/Senha.h"
#include "platform/ErrorGuard.h"
#include "core/users/Login.h"
#include "platform/Messages.h"
#include "platform/VekError.h"

#include <QLocale>

namespace {

// The typed text as a LIKE pattern that finds it anywhere, taken literally.
QString padraoContem(const QString& texto)
{
    // Wrapped in % on both sides, so "ana" matches any text containing it; EscapaLike makes
    // wildcards in the text literal under the ESCAPE clause added in MontaBuscaUsuarios.
    return u'%' + EscapaLike(texto) + u'%';
}

// The text is trimmed first; on failure valor gets toInt's 0 and false is returned.
bool numero(const QString& texto, int& valor)
{
    bool ok = false;
    valor = texto.trimmed().toInt(&ok);
    return ok;
}

// Reads the table, not the loaded list, so codes taken by other stations count too.
bool codigoOcupado(int codigo)
{
    TXQuery q(QStringLiteral("SELECT CODIGO FROM USUARIOS WHERE CODIGO = :codigo"));
    q.bind("codigo", codigo);
    q.open();
    return !q.eof();
}

// The users that count for the administrator rules: the table's, not the
// stand-in default user.
template <class F>
void paraCadaUsuario(F&& f)
{
    // Without a loaded list nothing is visited, so every count made through this helper stays at
    // zero.
    if (!ListaUsuarios) {
        return;
    }
    for (int i = 0; i < ListaUsuarios->Count(); ++i) {
        const TUsuario* u = ListaUsuarios->PegaUsuario(i);
        if (u->Codigo != CodigoUsuarioPadrao) {
            f(*u);
        }
    }
}

// Closes the progress window however the job ends.
struct FechaProgresso {
    // aberta is set only when related records are moved with the progress window shown.
    const JanelaProgresso& p;
    bool aberta = false;
    ~FechaProgresso()
    {
        if (aberta) {
            p.fecha();
        }
    }
};

} // namespace

QString MsgUnicoAdministrador()
{
    return QStringLiteral("Esse é o unico usuário administrador no momento e não pode ser alterado.\r\n"
                          "Só poderá ser alterado se não existirem mais usuários do tipo \"VEK\""
                          "\r\nou se for cadastrado outro usuário com categoria \"Administrador\".");
}

QString MsgCodigoEmUso(int Codigo)
{
    return QStringLiteral("O código %1 já pertence a outro usuário.").arg(Codigo);
}

ConsultaUsuarios MontaBuscaUsuarios(int Tipo, const QString& Texto)
{
    ConsultaUsuarios c;
    QString condicao;
    int valor = 0;
    // An empty text gives no condition: every user, ordered by name.
    if (!Texto.isEmpty()) {
        switch (Tipo) {
        case BuscaCodigo:
        case BuscaCategoria:
            // The code and category kinds need a whole number: " 12 " gives CODIGO = 12, while
            // "abc" adds no condition and lists everyone.
            if (numero(Texto, valor)) {
                condicao = Tipo == BuscaCodigo ? QStringLiteral(" WHERE CODIGO = :valor")
                                               : QStringLiteral(" WHERE CATEGORIA = :valor");
                c.Valores.insert(QStringLiteral("valor"), valor);
            }
            break;
        case BuscaRamal: {
            // An extension that converts to RamalNenhum adds no condition.
            const quint16 ramal = TextoParaRamalUsuario(Texto);
            if (ramal != RamalNenhum) {
                condicao = QStringLiteral(" WHERE RAMAL = :valor");
                c.Valores.insert(QStringLiteral("valor"), ramal);
            }
            break;
        }
        // Covers name, login and any other kind value (those search NOME). A row matches when the
        // upper-cased column contains the text upper-cased by MaiusculaLogin, or the column as
        // stored contains the text as typed.
        default: {
            const QString coluna = Tipo == BuscaLogin ? QStringLiteral("LOGIN") : QStringLiteral("NOME");
            condicao = QStringLiteral(" WHERE (UPPER(%1) LIKE :maiuscula%2 OR %1 LIKE :texto%2)")
                           .arg(coluna, QLatin1String(LikeEscape));
            c.Valores.insert(QStringLiteral("maiuscula"), padraoContem(MaiusculaLogin(Texto)));
            c.Valores.insert(QStringLiteral("texto"), padraoContem(Texto));
            break;
        }
        }
    }
    c.SQL = QStringLiteral("SELECT CODIGO,NOME,CATEGORIA,RAMAL,LOGIN,TIPO FROM USUARIOS") + condicao
        + QStringLiteral(" ORDER BY NOME");
    return c;
}

std::vector<LinhaUsuario> BuscaUsuarios(int Tipo, const QString& Texto)
{
    const ConsultaUsuarios c = MontaBuscaUsuarios(Tipo, Texto);
    TXQuery q(c.SQL);
    // Each value is bound under its map key, which matches its :name in the SQL.
    for (auto it = c.Valores.begin(); it != c.Valores.end(); ++it) {
        q.bind(it.key(), it.value());
    }
    std::vector<LinhaUsuario> linhas;
    for (q.open(); !q.eof(); q.next()) {
        const TUsuario u = LeUsuario(q);
        linhas.push_back({u.Codigo, u.Nome, u.Categoria, u.Ramal, u.Login, u.Tipo});
    }
    return linhas;
}

QString ResumoTurno(const QString& Turno)
{
    try {
        int turno = 0;
        // A shift that is no number, or a missing PONTOCONF table, gives an empty summary without
        // querying.
        if (Turno.isEmpty() || !numero(Turno, turno) || !TabelaExiste(QStringLiteral("PONTOCONF"))) {
            return {};
        }
        TXQuery q(QStringLiteral("SELECT * FROM PONTOCONF WHERE TURNO = :turno"));
        q.bind("turno", turno);
        q.open();
        if (q.eof()) {
            return {};
        }
        // Days are checked Monday to Sunday; the first whose flag is set gives the summary, and
        // later days are not read.
        static const char* const dias[] = {"SEGUNDA", "TERCA", "QUARTA", "QUINTA", "SEXTA", "SABADO", "DOMINGO"};
        for (const char* dia : dias) {
            if (!q.field(QLatin1String(dia)).asBoolean()) {
                continue;
            }
            const auto hora = [&](const char* campo) {
                // Column names join the part and the day, e.g. HORA1_SEGUNDA.
                const TXField f = q.field(QStringLiteral("%1_%2").arg(QLatin1String(campo), QLatin1String(dia)));
                if (f.isNull()) {
                    return QString();
                }
                // A value not readable as a time falls back to its trimmed text.
                try {
                    return f.asTime().toString(QStringLiteral("HH:mm:ss"));
                } catch (const VekError&) {
                    return f.asString().trimmed();
                }
            };
            static const struct {
                const char* campo;
                const char* rotulo;
            } partes[] = {{"HORA1", "Entrada1:"}, {"HORA2", "Saída1:"}, {"HORA3", "Entrada2:"},
                          {"HORA4", "Saída2:"},   {"TOTAL", "Total:"}};
            QString resumo;
            for (const auto& p : partes) {
                const QString texto = hora(p.campo);
                // Empty and zero times are left out. Example: only HORA1 08:00:00 and TOTAL
                // 04:00:00 give "Entrada1:08:00:00    Total:04:00:00".
                if (texto.isEmpty() || texto == QLatin1String("00:00:00")) {
                    continue;
                }
                resumo += QString::fromUtf8(p.rotulo) + texto;
                // Four spaces follow every part but the total, which ends the line.
                if (qstrcmp(p.campo, "TOTAL") != 0) {
                    resumo += QLatin1String("    ");
                }
            }
            // Returns after the first working day, even when all its parts were left out.
            return resumo;
        }
        return {};
    } catch (...) {
        // Any exception is rethrown with this prefix in front of the cause.
        rethrowWith(QStringLiteral("Erro ao verificar turno usuário\r\nErro: "));
    }
}

QList<int> TurnosPonto()
{
    QList<int> turnos;
    if (!TabelaExiste(QStringLiteral("PONTOCONF"))) {
        return turnos;
    }
    TXQuery q(QStringLiteral("SELECT TURNO FROM PONTOCONF ORDER BY TURNO"));
    for (q.open(); !q.eof(); q.next()) {
        turnos.append(q.field(0).asInteger());
    }
    return turnos;
}

bool ContatoExiste(int Codigo)
{
    // No CONTATOS table means no contact exists.
    if (!TabelaExiste(QStringLiteral("CONTATOS"))) {
        return false;
    }
    TXQuery q(QStringLiteral("SELECT CODIGO FROM CONTATOS WHERE CODIGO = :codigo"));
    q.bind("codigo", Codigo);
    q.open();
    return !q.eof();
}

// --- TCadastroUsuarios -------------------------------------------------------

void TCadastroUsuarios::Abre(int Codigo)
{
    // Sets browsing whatever the previous state. A code not found puts the cursor on the first
    // row; an empty table gives -1.
    estado_ = EstadoCadastro::Navegando;
    carregaCodigos();
    const int i = codigos_.indexOf(Codigo);
    posicao_ = i >= 0 ? i : (codigos_.isEmpty() ? -1 : 0);
    carregaRegistro();
}

void TCadastroUsuarios::Fecha()
{
    // Drops any edit without asking.
    estado_ = EstadoCadastro::Fechado;
    codigos_.clear();
    posicao_ = -1;
    registro_ = TUsuario{};
    codigoOriginal_ = -1;
}

void TCadastroUsuarios::carregaCodigos()
{
    codigos_.clear();
    TXQuery q(QStringLiteral("SELECT CODIGO FROM USUARIOS ORDER BY CODIGO"));
    for (q.open(); !q.eof(); q.next()) {
        codigos_.append(q.field(0).asInteger());
    }
}

void TCadastroUsuarios::carregaRegistro()
{
    // The record is reset to code -1 before reading, so an out-of-range position or a row deleted
    // meanwhile leaves an empty record with no original code.
    registro_ = TUsuario{};
    registro_.Codigo = -1;
    codigoOriginal_ = -1;
    senhaNova_ = false;
    if (posicao_ < 0 || posicao_ >= codigos_.size()) {
        return;
    }
    TXQuery q(QStringLiteral("SELECT * FROM USUARIOS WHERE CODIGO = :codigo"));
    q.bind("codigo", codigos_[posicao_]);
    q.open();
    if (!q.eof()) {
        registro_ = LeUsuario(q);
        codigoOriginal_ = registro_.Codigo;
    }
}

bool TCadastroUsuarios::move(int posicao)
{
    // An exception from Salva inside the question passes through, and nothing moves.
    if (!VerificaAlteracoes()) {
        return false;
    }
    if (codigos_.isEmpty()) {
        return true;
    }
    // The target is clamped to the rows: Anterior on row 0 asks for -1 and reloads row 0, and
    // Proximo on the last row stays there.
    posicao_ = qBound(0, posicao, int(codigos_.size()) - 1);
    carregaRegistro();
    return true;
}

bool TCadastroUsuarios::Primeiro()
{
    return move(0);
}

bool TCadastroUsuarios::Anterior()
{
    return move(posicao_ - 1);
}

bool TCadastroUsuarios::Proximo()
{
    return move(posicao_ + 1);
}

bool TCadastroUsuarios::Ultimo()
{
    return move(int(codigos_.size()) - 1);
}

bool TCadastroUsuarios::VaiPara(int Codigo)
{
    const int i = codigos_.indexOf(Codigo);
    // An unknown code answers false without asking about unsaved changes.
    return i >= 0 && move(i);
}

bool TCadastroUsuarios::Atualiza()
{
    if (!VerificaAlteracoes()) {
        return false;
    }
    const int codigo = registro_.Codigo;
    carregaCodigos();
    const int i = codigos_.indexOf(codigo);
    // When the code has gone, the cursor keeps its index, clamped to the new size; an empty table
    // gives -1.
    posicao_ = i >= 0 ? i : qMin(posicao_, int(codigos_.size()) - 1);
    carregaRegistro();
    return true;
}

bool TCadastroUsuarios::Novo()
{
    // The type shown goes on: with type 0 ("Nenhum") the record has no field to type in.
    const quint8 tipo = IntParaTipo(registro_.Tipo) != 0 ? registro_.Tipo : TipoNovoUsuario;
    // The type was read before this question, because saving or dropping changes reloads
    // registro_.
    if (!VerificaAlteracoes()) {
        return false;
    }
    // With no program list loaded, a temporary TListaUsuarios proposes the code.
    const int codigo = ListaUsuarios ? ListaUsuarios->NovoCodigoUsuario() : TListaUsuarios().NovoCodigoUsuario();
    registro_ = TUsuario{};
    registro_.Codigo = codigo;
    registro_.Ramal = RamalNenhum;
    registro_.Contato = false;
    registro_.SenhaCry.clear();
    registro_.Categoria = 0;
    registro_.Tipo = tipo;
    registro_.Turno = 0;
    // Kept so that ConfirmaCodigo and Salva can tell the proposed code from one the user typed.
    codigoProposto_ = codigo;
    // A new record has no related records to move.
    codigoOriginal_ = -1;
    senhaNova_ = false;
    estado_ = EstadoCadastro::Inserindo;
    return true;
}

bool TCadastroUsuarios::Edita()
{
    if (Editando()) {
        return true;
    }
    // A closed register cannot enter edit.
    if (estado_ != EstadoCadastro::Navegando) {
        return false;
    }
    // With nothing to edit, edit starts a new record instead.
    if (codigos_.isEmpty() || registro_.Codigo < 0) {
        return Novo();
    }
    if (!VerificaAdministradorOperando()) {
        return false;
    }
    estado_ = EstadoCadastro::Editando;
    return true;
}

TUsuario& TCadastroUsuarios::Edicao()
{
    if (!Editando()) {
        throw VekError(QStringLiteral("O registro não está em edição."));
    }
    return registro_;
}

void TCadastroUsuarios::DefineSenha(const QString& Senha)
{
    // The length is checked before edit starts, so an overlong password throws while the record
    // stays as it was.
    const QString digitada = SenhaComoDigitada(Senha);
    VerificaTamanhoSenha(digitada);
    if (!Edita()) {
        return;
    }
    // An empty password stores an empty hash; senhaNova_ makes Salva clear the stored auto-logon
    // token and the saved auto-logon password.
    registro_.SenhaCry = digitada.isEmpty() ? QString() : CriptografaSenha(digitada);
    senhaNova_ = true;
}

void TCadastroUsuarios::DefineRamal(const QString& Texto)
{
    const quint16 ramal = TextoParaRamalUsuario(Texto);
    // Compared after conversion, so retyping the same extension does not enter edit.
    if (ramal == registro_.Ramal || !Edita()) {
        return;
    }
    registro_.Ramal = ramal;
}

bool TCadastroUsuarios::DefineContato(const QString& Texto)
{
    // Empty text keeps the current contact and is accepted.
    if (Texto.isEmpty()) {
        return true;
    }
    int codigo = 0;
    // The same code as now is accepted without entering edit.
    if (numero(Texto, codigo) && codigo == registro_.CodigoContato) {
        return true;
    }
    if (!Edita()) {
        return false;
    }
    // A non-number or unknown contact answers false and leaves CodigoContato as it was, though the
    // record may now be in edit.
    if (numero(Texto, codigo) && ContatoExiste(codigo)) {
        registro_.CodigoContato = codigo;
        return true;
    }
    return false;
}

bool TCadastroUsuarios::ConfirmaCodigo()
{
    if (!Editando()) {
        return true;
    }
    const int novo = registro_.Codigo;
    // The code is compared with the proposed code for a new record and with the stored code for an
    // edited one. Example: Novo proposed 15; typing 15 passes at once, while typing 20 is checked
    // in the table.
    const int antigo = estado_ == EstadoCadastro::Inserindo ? codigoProposto_ : codigoOriginal_;
    if (novo == antigo) {
        return true;
    }
    // Puts the compared code back and answers false.
    const auto volta = [&] {
        registro_.Codigo = antigo;
        return false;
    };
    if (novo < 0) {
        return volta();
    }
    if (codigoOcupado(novo)) {
        Mensagens().error(MsgCodigoEmUso(novo));
        return volta();
    }
    if (estado_ == EstadoCadastro::Editando) {
        QString texto;
        // Only a stored user with related records is asked; the default is No, and both No and
        // Cancel restore the old code.
        if (ContaRegistrosUsuario(texto, antigo)) {
            const MsgButton r = Mensagens().askDefault(
                QStringLiteral("O usuário presente possui relacionado com seu código:\r\n") + texto
                    + QStringLiteral("Todas as informações numeradas acima serão realocadas para") + QStringLiteral("\r\n")
                    + QStringLiteral("o novo código. Essa operação poderá levar alguns segundos.")
                    + QStringLiteral("\r\n") + QStringLiteral("\r\n") + QStringLiteral("Deseja continuar?"),
                MsgKind::Confirmation, MsgButton::Yes | MsgButton::No | MsgButton::Cancel, MsgButton::No);
            if (r != MsgButton::Yes) {
                return volta();
            }
        }
    }
    return true;
}

bool TCadastroUsuarios::ConfirmaLogin()
{
    // Nothing to check without edit, a login, a code or a loaded list.
    if (!Editando() || registro_.Login.isEmpty() || registro_.Codigo < 0 || !ListaUsuarios) {
        return true;
    }
    const TUsuario* outro = nullptr;
    paraCadaUsuario([&](const TUsuario& u) {
        // Takes the first loaded user with the same login. When editing, the row's own stored code
        // is excluded. Salva checks the table again.
        if (!outro && MesmoLogin(u.Login, registro_.Login)
            && (estado_ == EstadoCadastro::Inserindo || u.Codigo != codigoOriginal_)) {
            outro = &u;
        }
    });
    if (!outro) {
        return true;
    }
    registro_.Login.clear();
    Mensagens().warn(MsgLoginExiste);
    return false;
}

bool TCadastroUsuarios::VerificaAdministradorOperando() const
{
    // Allowed outright with no record, no program list, or at most one loaded user.
    if (registro_.Codigo < 0 || !ListaUsuarios || ListaUsuarios->Count() <= 1) {
        return true;
    }
    // Looked up by the stored code, so a code typed during edit does not change which user is
    // checked.
    const TUsuario* u = ListaUsuarios->LocalizaCodigo(codigoOriginal_ >= 0 ? codigoOriginal_ : registro_.Codigo);
    if (!u || u->Categoria != CategoriaAdministrador) {
        return true;
    }
    int logon = 0;
    int administradores = 0;
    // Counts users who log on, and the administrators among them. Example: three such users with
    // this record as the only administrator are refused; this record as the only one who logs on
    // is allowed.
    paraCadaUsuario([&](const TUsuario& x) {
        if (TipoLogon(x.Tipo)) {
            ++logon;
            administradores += x.Categoria == CategoriaAdministrador ? 1 : 0;
        }
    });
    if (administradores == 1 && logon > 1) {
        Mensagens().error(MsgUnicoAdministrador());
        return false;
    }
    return true;
}

void TCadastroUsuarios::verificaCompleto() const
{
    // A name and a non-zero type are always needed; types that log on also need a login and a
    // password hash.
    const bool falta = registro_.Nome.trimmed().isEmpty() || registro_.Tipo == 0
        || (TipoLogon(registro_.Tipo) && (registro_.Login.trimmed().isEmpty() || registro_.SenhaCry.isEmpty()));
    if (falta) {
        throw VekError(MsgCadastroIncompleto);
    }
}

void TCadastroUsuarios::verificaLoginLivre() const
{
    // An empty login is never compared.
    if (registro_.Login.isEmpty()) {
        return;
    }
    // The table, too: another station may have taken the login since the list was loaded.
    TXQuery q(QStringLiteral("SELECT CODIGO, LOGIN FROM USUARIOS"));
    for (q.open(); !q.eof(); q.next()) {
        const int codigo = q.field(0).asInteger();
        // Only an edited record skips its own row, by stored code; a new record is compared with
        // every row.
        const bool proprio = estado_ == EstadoCadastro::Editando && codigo == codigoOriginal_;
        if (!proprio && MesmoLogin(q.field(1).asString().trimmed(), registro_.Login)) {
            throw VekError(MsgLoginExiste);
        }
    }
}

// Users who log on must keep an administrator among them, or nobody could
// manage users or close the program any more.
void TCadastroUsuarios::verificaAdministradorRestante() const
{
    // The record counts with its new values, and its loaded copy is skipped, only telling whether
    // it was an administrator. Example: the only administrator who logs on becomes a plain user
    // while another user logs on: logon 2, administrators 0, so MsgUnicoAdministrador is thrown.
    const int proprio = estado_ == EstadoCadastro::Editando ? codigoOriginal_ : -1;
    bool eraAdministrador = false;
    int logon = TipoLogon(registro_.Tipo) ? 1 : 0;
    int administradores = logon && registro_.Categoria == CategoriaAdministrador ? 1 : 0;
    paraCadaUsuario([&](const TUsuario& u) {
        if (u.Codigo == proprio) {
            eraAdministrador = TipoLogon(u.Tipo) && u.Categoria == CategoriaAdministrador;
            return;
        }
        if (TipoLogon(u.Tipo)) {
            ++logon;
            administradores += u.Categoria == CategoriaAdministrador ? 1 : 0;
        }
    });
    // A table where nobody logs on is accepted.
    if (logon > 0 && administradores == 0) {
        throw VekError(eraAdministrador ? MsgUnicoAdministrador() : MsgSalvarSemAdministrador);
    }
}

void TCadastroUsuarios::Salva()
{
    if (!Editando()) {
        return;
    }
    // These checks throw before the table is touched, and the record stays in edit.
    verificaCompleto();
    verificaAdministradorRestante();
    const bool inserindo = estado_ == EstadoCadastro::Inserindo;
    int codigo = registro_.Codigo;
    // Closes the progress window when the block ends, whether saving succeeded or threw.
    FechaProgresso progresso{Progresso};
    {
        // Checked inside the transaction: on SQLite it holds the write lock.
        Transaction t;
        verificaLoginLivre();
        if (inserindo) {
            if (codigoOcupado(codigo)) {
                // Another station took the proposed code meanwhile: take the next free one.
                if (codigo != codigoProposto_) {
                    // A code the user typed that is now taken is refused rather than replaced.
                    throw VekError(MsgCodigoEmUso(codigo));
                }
                // The proposed code was taken by another station: a new TListaUsuarios proposes
                // the next one, which is then inserted and reloaded.
                codigo = TListaUsuarios().NovoCodigoUsuario();
            }
        } else if (codigo != codigoOriginal_) {
            if (codigoOcupado(codigo)) {
                throw VekError(MsgCodigoEmUso(codigo));
            }
            QString texto;
            // The progress window is shown only when related records exist; otherwise an empty
            // JanelaProgresso is passed.
            progresso.aberta = ContaRegistrosUsuario(texto, codigoOriginal_);
            TRegistrosUsuario::Altera(codigoOriginal_, codigo, progresso.aberta ? Progresso : JanelaProgresso{});
        }
        // The update finds the row by its stored code; with a new password it also empties
        // TOKENAUTOLOGIN.
        TXQuery q(inserindo
                      ? QStringLiteral("INSERT INTO USUARIOS (CODIGO, NOME, CATEGORIA, TIPO, LOGIN, SENHACRY, RAMAL,"
                                       " USUARIO, CONTATO, TURNO, SELO) VALUES (:codigo, :nome, :categoria, :tipo,"
                                       " :login, :senha, :ramal, :usuario, :contato, :turno, :selo)")
                      : QStringLiteral("UPDATE USUARIOS SET CODIGO = :codigo, NOME = :nome, CATEGORIA = :categoria,"
                                       " TIPO = :tipo, LOGIN = :login, SENHACRY = :senha, RAMAL = :ramal,"
                                       " USUARIO = :usuario, CONTATO = :contato, TURNO = :turno%1"
                                       " WHERE CODIGO = :original")
                            .arg(senhaNova_ ? QStringLiteral(", TOKENAUTOLOGIN = NULL") : QString()));
        q.bind("codigo", codigo)
            .bind("nome", registro_.Nome)
            .bind("categoria", registro_.Categoria)
            .bind("tipo", registro_.Tipo)
            .bind("login", registro_.Login.trimmed())
            .bind("senha", registro_.SenhaCry)
            .bind("ramal", registro_.Ramal)
            .bind("usuario", registro_.CodigoContato)
            .bind("contato", registro_.Contato)
            .bind("turno", registro_.Turno);
        if (inserindo) {
            // A new user is never taken for an earlier one that had its code.
            q.bind("selo", NovoSeloUsuario());
        } else {
            q.bind("original", codigoOriginal_);
        }
        q.exec();
        // Exactly one row must change; zero means another station removed the row, and this throws
        // before the commit.
        if (q.rowsAffected() != 1) {
            throw VekError(QStringLiteral("O usuário %1 não existe mais no banco de dados.").arg(codigoOriginal_));
        }
        t.commit();
    }
    // The logged-on user follows its new code through the reload.
    if (!inserindo && UsuarioAtual && UsuarioAtual->Codigo == codigoOriginal_) {
        UsuarioAtual->Codigo = codigo;
    }
    // A new password for the remembered user drops its saved auto-logon password.
    if (senhaNova_ && Vek && MesmoLogin(Vek->Usuario, registro_.Login)) {
        Vek->SenhaAutoLogin.clear();
    }
    estado_ = EstadoCadastro::Navegando;
    carregaCodigos();
    // The saved code's position; carregaRegistro handles -1 when it is not found.
    posicao_ = codigos_.indexOf(codigo);
    carregaRegistro();
    CarregaUsuarios();
}

void TCadastroUsuarios::Cancela()
{
    if (!Editando()) {
        return;
    }
    estado_ = EstadoCadastro::Navegando;
    // Re-reading the row discards the edited values.
    carregaRegistro();
}

bool TCadastroUsuarios::VerificaAlteracoes()
{
    if (!Editando()) {
        return true;
    }
    // Yes saves, and an exception from Salva passes through; No reloads the row; Cancel or any
    // other answer keeps the edit and answers false.
    switch (Mensagens().ask(MsgAlteracoesNaoSalvas, MsgKind::Confirmation,
                            MsgButton::Yes | MsgButton::No | MsgButton::Cancel)) {
    case MsgButton::Yes:
        Salva();
        return true;
    case MsgButton::No:
        Cancela();
        return true;
    default:
        return false;
    }
}

bool TCadastroUsuarios::Apaga()
{
    // Deleting a new record only drops it.
    if (estado_ == EstadoCadastro::Inserindo) {
        Cancela();
        return true;
    }
    if (codigos_.isEmpty() || codigoOriginal_ < 0) {
        Mensagens().error(MsgNadaParaApagar);
        return false;
    }
    if (!VerificaAdministradorOperando()) {
        return false;
    }
    const int codigo = codigoOriginal_;
    QString texto;
    // The question lists the related records when there are any; No is the default.
    const QString pergunta = ContaRegistrosUsuario(texto, codigo)
        ? QStringLiteral("O usuário presente possui relacionado com seu código:\r\n") + texto
            + QStringLiteral("Todas as informações numeradas acima serão excluídas.") + QStringLiteral("\r\n")
            + QStringLiteral("\r\n") + QStringLiteral("Deseja continuar?")
        : QStringLiteral("Deseja continuar?");
    if (Mensagens().askDefault(pergunta, MsgKind::Confirmation, MsgButton::Yes | MsgButton::No | MsgButton::Cancel,
                               MsgButton::No)
        != MsgButton::Yes) {
        return false;
    }
    // Copied before the reload replaces registro_.
    const QString login = registro_.Login;
    {
        Transaction t;
        // Related records are deleted before the user row, in the same transaction.
        TRegistrosUsuario::Apaga(codigo);
        TXQuery q(QStringLiteral("DELETE FROM USUARIOS WHERE CODIGO = :codigo"));
        q.bind("codigo", codigo);
        q.exec();
        t.commit();
    }
    // The remembered user's token went with the row.
    if (Vek && MesmoLogin(Vek->Usuario, login)) {
        Vek->Usuario.clear();
        Vek->SenhaAutoLogin.clear();
    }
    estado_ = EstadoCadastro::Navegando;
    carregaCodigos();
    // The cursor keeps its index, clamped to the remaining rows; an empty table gives -1.
    posicao_ = codigos_.isEmpty() ? -1 : qMin(posicao_, int(codigos_.size()) - 1);
    carregaRegistro();
    CarregaUsuarios();
    return true;
}
