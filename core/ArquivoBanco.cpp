#include "ArquivoBanco.h"
#include "ofx/OfxReader.h"
#include "os/OutsideFile.h"
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// Permission bits that apply to this process for `st`.  The super-user is
// held to the bits too (any class that allows), so a file marked read-only
// reads as such for everyone.
bool permite(const struct stat &st, mode_t dono, mode_t grupo, mode_t outros)
{
    const uid_t uid = geteuid();
    if (uid == 0) return (st.st_mode & (dono | grupo | outros)) != 0;
    if (st.st_uid == uid) return (st.st_mode & dono) != 0;
    bool membro = st.st_gid == getegid();
    if (!membro) {
        const int n = getgroups(0, nullptr);
        std::vector<gid_t> grupos(size_t(n > 0 ? n : 0));
        if (n > 0 && getgroups(n, grupos.data()) == n)
            for (gid_t g : grupos) membro = membro || g == st.st_gid;
    }
    return (st.st_mode & (membro ? grupo : outros)) != 0;
}

// The first page of a Firebird database: a header page (type 1), a page size
// the engine knows and an on-disk structure version marked as Firebird's.
bool cabecalhoFirebird(const unsigned char *p, size_t n)
{
    if (n < 20 || p[0] != 1) return false;
    const unsigned tamanhoPagina = p[16] | (p[17] << 8);
    const unsigned ods = p[18] | (p[19] << 8);
    const bool tamanhoValido = tamanhoPagina == 1024 || tamanhoPagina == 2048 || tamanhoPagina == 4096
                               || tamanhoPagina == 8192 || tamanhoPagina == 16384 || tamanhoPagina == 32768;
    return tamanhoValido && (ods & 0x8000) != 0;
}

// Another process holds the file: an exclusive lock of an engine that keeps
// it to itself, or a write lock on its bytes.
bool travadoPorOutro(const QByteArray &nome)
{
    const int fd = ::open(nome.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool travado = false;
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) travado = errno == EWOULDBLOCK;
    else ::flock(fd, LOCK_UN);
    if (!travado) {
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        if (::fcntl(fd, F_GETLK, &fl) == 0 && fl.l_type != F_UNLCK && fl.l_pid != getpid()) travado = true;
    }
    ::close(fd);
    return travado;
}

// The engine's lock folder belongs to another user and this one may not
// write in it: the engine of another user of this computer made it.
bool pastaTravasDeOutro()
{
    QByteArray pasta = qgetenv("FIREBIRD_LOCK");
    if (pasta.isEmpty()) pasta = "/tmp/firebird";
    struct stat st {};
    if (::stat(pasta.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    return st.st_uid != geteuid() && ::access(pasta.constData(), W_OK | X_OK) != 0;
}
}

CausaFalhaBanco VerificarArquivoBanco(const QString &caminho, bool depoisDeFalhar)
{
    const QByteArray nome = QFile::encodeName(caminho);
    struct stat st {};
    if (::stat(nome.constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? CausaFalhaBanco::Inexistente : CausaFalhaBanco::SemPermissao;
    if (!S_ISREG(st.st_mode)) return CausaFalhaBanco::NaoFirebird;
    if (!permite(st, S_IRUSR, S_IRGRP, S_IROTH) || !permite(st, S_IWUSR, S_IWGRP, S_IWOTH))
        return CausaFalhaBanco::SemPermissao;
    const int fd = ::open(nome.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == EACCES || errno == EPERM ? CausaFalhaBanco::SemPermissao : CausaFalhaBanco::Inexistente;
    unsigned char cabecalho[32] = {};
    const ssize_t lidos = ::read(fd, cabecalho, sizeof cabecalho);
    ::close(fd);
    if (lidos < 0 || !cabecalhoFirebird(cabecalho, size_t(lidos))) return CausaFalhaBanco::NaoFirebird;
    if (depoisDeFalhar && (travadoPorOutro(nome) || pastaTravasDeOutro())) return CausaFalhaBanco::EmUso;
    return CausaFalhaBanco::Nenhuma;
}

QString MensagemFalhaBanco(CausaFalhaBanco causa, const QString &caminho)
{
    const QString verificar = QStringLiteral("Verifique o banco informado em Dados/Dir no arquivo SISTEMA.INI.");
    switch (causa) {
    case CausaFalhaBanco::Inexistente:
        return QStringLiteral("O banco de dados não foi encontrado:\r%1\r\r").arg(caminho) + verificar;
    case CausaFalhaBanco::SemPermissao:
        return QStringLiteral("Não há permissão para gravar no banco de dados:\r%1\r\r"
                              "Por favor, contacte o administrador do sistema.")
            .arg(caminho);
    case CausaFalhaBanco::NaoFirebird:
        return QStringLiteral("O arquivo não é um banco de dados Firebird:\r%1\r\r").arg(caminho) + verificar;
    case CausaFalhaBanco::EmUso:
        return QStringLiteral("O banco de dados está em uso por outro usuário deste computador:\r%1\r\r"
                              "Vários usuários de um mesmo computador precisam de um servidor Firebird: "
                              "informe o banco como servidor:caminho em Dados/Dir no arquivo SISTEMA.INI.")
            .arg(caminho);
    case CausaFalhaBanco::SemResposta:
        return QStringLiteral("O banco de dados está em uso por outro programa, que não o libera, "
                              "e não pôde ser aberto:\r%1\r\r"
                              "Feche os outros programas que usam este banco de dados e tente novamente.")
            .arg(caminho);
    case CausaFalhaBanco::Nenhuma:
        break;
    }
    return {};
}

QString LerArquivoExterno(const QString &caminho, QByteArray &bytes)
{
    bytes.clear();
    // o tamanho, com a mensagem dos arquivos de banco; depois só um arquivo
    // comum, conferido no arquivo aberto e lido até o limite
    if (const QString recusa = OfxReader::sizeRefusal(caminho); !recusa.isEmpty()) return recusa;
    QString erro;
    std::optional<QByteArray> lido = readOutsideFile(caminho, OfxReader::MaxFileBytes, &erro);
    if (!lido) return erro;
    bytes = std::move(*lido);
    return {};
}
