#pragma once

#include "core/CStdStr.h"

// A file with the extension "redir" stands for another, which its first line names relative to its own folder.
// Redirects are followed one level only.

// The path of the file to use: the path itself, or a redirect's target. Empty for a redirect that is unreadable
// or empty. Throws CoreException when the target does not exist.
CStdStr ResolveRedirect(const CStdStr& sPath);

// For content that must not stop a game: a missing target gives a warning and the empty string.
CStdStr ResolveRedirectOrWarn(const CStdStr& sPath);

// The first line; empty, with a warning, when it cannot be read.
CStdStr GetRedirContents(const CStdStr& sPath);
