#pragma once

#include "backend/BackendOptions.h"

#include <string>

namespace httplib {
class Server;
}

namespace relmap::backend {

class TreeStore;

// The pages a copied gallery link opens: /p/ID shows a publication's summary, /p/ID.png its
// picture and /p/ the gallery, newest first. Everything shown comes from other users, so it is
// written as text only and the pages run no script.
class PublicPages
{
public:
    static constexpr int PageSize = 20;
    // Summary pictures are never larger than this on either side.
    static constexpr int MaxPictureSide = 2048;

    // publicBase: the address absolute links start with; empty to take the request's Host.
    PublicPages(const BackendOptions &options, const TreeStore &tree, std::string publicBase);
    void install(httplib::Server &server) const;

    // One path part, percent-encoded.
    static std::string encodedPart(const std::string &text);

private:
    const BackendOptions &m_options;
    const TreeStore &m_tree;
    std::string m_publicBase;
};

} // namespace relmap::backend
