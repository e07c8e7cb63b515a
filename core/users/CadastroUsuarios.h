#pragma once
#include "core/users/JanelaProgresso.h"
#include "core/users/Usuario.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <vector>

// Texts of the users window.
inline const QString MsgAlteracoesNaoSalvas = QStringLiteral("Existem Alterações não Salvas!\r\nDeseja Salvá-las?");
inline const QString MsgLoginExiste = QStringLiteral("Esse Login já existe! Insira outro Login!");
inline const QString MsgCadastroIncompleto = QStringLiteral(
    "Você não preencheu todos os Campos Obrigatórios!\r\nEste Cadastro está Incompleto e não pode ser Salvo!");
inline const QString MsgNadaParaApagar = QStringLiteral("Não existe nenhum registro para ser apagado");
// Saving refused because no user who logs on would be an administrator.
inline const QString MsgSalvarSemAdministrador = QStringLiteral(
    "O usuário não foi salvo.\r\nPelo menos um usuário que entra no VEK precisa ser da categoria \"Administrador\".\r\n"
    "Escolha a categoria \"Administrador\" para este usuário ou cadastre antes um administrador.");
QString MsgUnicoAdministrador();
QString MsgCodigoEmUso(int Codigo);

// Search kinds, in the order of the window's list.
enum TipoBuscaUsuarios { BuscaCodigo = 0, BuscaNome = 1, BuscaCategoria = 2, BuscaRamal = 3, BuscaLogin = 4 };

// A statement with its bound values.
struct ConsultaUsuarios {
    QString SQL;
    QVariantMap Valores;
};

// The list query for a search: every user, or those matching Texto by the
// kind (none: no condition). Texto is bound; '%' and '_' in it match only
// themselves. A number kind with a text that is no number has no condition.
ConsultaUsuarios MontaBuscaUsuarios(int Tipo, const QString& Texto);

// One row of the users list.
struct LinhaUsuario {
    int Codigo = -1;
    QString Nome;
    quint8 Categoria = 0;
    quint16 Ramal = RamalNenhum;
    QString Login;
    quint8 Tipo = 0;
};
std::vector<LinhaUsuario> BuscaUsuarios(int Tipo, const QString& Texto);

// One-line summary of a shift's times, from the first weekday it works:
// "Entrada1:08:00:00    Saida1:12:00:00    ...Total:08:00:00". Empty for no
// shift. VekError "Erro ao verificar turno usuário\r\nErro: " + cause.
QString ResumoTurno(const QString& Turno);
// The shifts of the time clock, in order; none while it has no table.
QList<int> TurnosPonto();
// A phone-book contact with that code exists.
bool ContatoExiste(int Codigo);

enum class EstadoCadastro { Fechado, Navegando, Editando, Inserindo };

// The users window's table: one record of USUARIOS at a time, in code order,
// browsed, edited or inserted, with the rules that guard it. Questions and
// refusals go through the message interface.
class TCadastroUsuarios {
public:
    // Shows the steps of moving related records when a code changes.
    JanelaProgresso Progresso;

    // Reads the codes and stands on the first row (Codigo: on that row when it exists).
    void Abre(int Codigo = -1);
    void Fecha();
    EstadoCadastro Estado() const { return estado_; }
    bool Editando() const { return estado_ == EstadoCadastro::Editando || estado_ == EstadoCadastro::Inserindo; }
    bool Vazio() const { return codigos_.isEmpty(); }
    int Posicao() const { return posicao_; }
    int Total() const { return int(codigos_.size()); }

    // The current record (being edited, when editing).
    const TUsuario& Registro() const { return registro_; }
    // CODIGO of the current row as it was loaded.
    int CodigoOriginal() const { return codigoOriginal_; }

    // Navigation; each first settles unsaved changes (false: the user
    // cancelled and nothing moved).
    bool Primeiro();
    bool Anterior();
    bool Proximo();
    bool Ultimo();
    bool VaiPara(int Codigo);
    // Re-reads the table, staying on the same code when it is still there.
    bool Atualiza();

    // A new record: code NovoCodigoUsuario, no extension, no contact, no
    // password, category 0, and the type of the record shown before it
    // (TipoNovoUsuario when that had none), so that it has fields to type in.
    bool Novo();
    // The type of a new record after one without a type: every field open.
    static constexpr quint8 TipoNovoUsuario = 1;
    // Enters edit; false when the last-administrator safeguard refused (it
    // says why). Already editing: true.
    bool Edita();
    // The record to change; only while editing.
    TUsuario& Edicao();
    // The password field's text becomes the record's new hash, as typed keys
    // give it: a pasted one loses the symbols the field's keys drop, so that
    // it can be typed at every logon. One longer than TamanhoMaximoSenha is
    // refused (VekError) and the record keeps its own.
    void DefineSenha(const QString& Senha);
    // A typed extension number; one that is no extension of the connected
    // PBX becomes none.
    void DefineRamal(const QString& Texto);
    // A typed contact code: kept when the contact exists, else false.
    bool DefineContato(const QString& Texto);
    // After the code field was left: checks that a changed code is free, and
    // for a stored user with related records asks whether they should move.
    // False (old code back) when refused.
    bool ConfirmaCodigo();
    // Login of the record used by another loaded user (ignoring case): says
    // so, empties the login and answers false.
    bool ConfirmaLogin();

    // Stores the record, moving the related records of a changed code with
    // it, in one transaction; then reloads the program's user list. VekError
    // with the refusal or failure; the record then stays in edit.
    void Salva();
    // Drops the changes.
    void Cancela();
    // Deletes the current user with its related records, after the
    // safeguard and the questions, in one transaction; reloads the user list.
    // False when refused or not confirmed. VekError on failure.
    bool Apaga();

    // The unsaved-changes question: Yes stores, No drops, Cancel answers false.
    bool VerificaAlteracoes();
    // The last-administrator safeguard: false (with its message) when the
    // record is the one administrator among several users who log on.
    bool VerificaAdministradorOperando() const;

private:
    void carregaCodigos();
    void carregaRegistro();
    bool move(int posicao);
    void verificaCompleto() const;
    void verificaLoginLivre() const;
    void verificaAdministradorRestante() const;

    QList<int> codigos_;
    int posicao_ = -1;
    EstadoCadastro estado_ = EstadoCadastro::Fechado;
    TUsuario registro_;
    int codigoOriginal_ = -1;
    int codigoProposto_ = -1;
    bool senhaNova_ = false;
};
