/*
 * Draws compiled meshes with OpenGL, from buffer objects where the context offers them and
 * straight from system memory otherwise. Both kinds keep a copy in system memory and describe
 * their vertices through SetVertexArrays. The buffer kind uploads that copy after each change and
 * lists itself in a shared set, which RebuildOGLCompiledGeometry walks to fill new buffers in a
 * new context.
 */
#include "display/CoreCompiledGeometry_OGL.h"

#include "display/GLExtensions.h"
#include "display/SystemMemoryGeometry.h"

namespace
{
// Points OpenGL at model vertices that begin at the given address, or offset into the bound buffer.
void SetVertexArrays(uintptr_t iBase, bool bNormals)
{
    const auto At = [iBase](size_t iOffset) { return reinterpret_cast<const void*>(iBase + iOffset); };
    constexpr GLsizei STRIDE = sizeof(CoreModelVertex);

    // A colour array left on by other drawing would be read along with these vertices.
    glDisableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, STRIDE, At(offsetof(CoreModelVertex, p)));
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, STRIDE, At(offsetof(CoreModelVertex, t)));
    (bNormals ? glEnableClientState : glDisableClientState)(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, STRIDE, At(offsetof(CoreModelVertex, n)));
}

class ClientArrayGeometry : public SystemMemoryGeometry
{
public:
    void Draw(int iMeshIndex) const override
    {
        const MeshInfo& info = m_vMeshInfo[iMeshIndex];
        // With a buffer still bound, OpenGL would take the addresses below for offsets into it.
        GLExt.UnbindBuffers();
        SetVertexArrays(reinterpret_cast<uintptr_t>(m_vVertices.data()), true);
        glDrawElements(GL_TRIANGLES, info.iTriangleCount * 3, GL_UNSIGNED_SHORT,
                       m_vTriangles.data() + info.iTriangleStart);
    }
};

// Keeps its copy in system memory too, to rebuild from.
class BufferObjectGeometry : public ClientArrayGeometry
{
public:
    // Holds plain pointers without owning them; the constructor and destructor keep it in step
    // with the living objects.
    static inline std::set<BufferObjectGeometry*> s_Live;

    BufferObjectGeometry()
    {
        s_Live.insert(this);
        Rebuild();
    }

    ~BufferObjectGeometry() override
    {
        s_Live.erase(this);
        FlushGLErrors();
        GLExt.glDeleteBuffersARB(1, &m_iVertexBuffer);
        GLExt.glDeleteBuffersARB(1, &m_iTriangleBuffer);
        ASSERT_NO_GL_ERROR();
    }

    void Rebuild()
    {
        // The old names are overwritten, not deleted. They went with the old context, and in a new
        // one the same numbers may belong to other buffers.
        GLExt.glGenBuffersARB(1, &m_iVertexBuffer);
        GLExt.glGenBuffersARB(1, &m_iTriangleBuffer);
        Upload();
    }

    void Change(const std::vector<ModelMesh>& vMeshes) override
    {
        // The base class must refresh the system copy first, as that is what Upload sends.
        ClientArrayGeometry::Change(vMeshes);
        Upload();
    }

    void Draw(int iMeshIndex) const override
    {
        const MeshInfo& info = m_vMeshInfo[iMeshIndex];
        // An empty mesh would turn the vertex range below round: start 10 and count 0 give 10 to
        // 9, which OpenGL rejects.
        if (info.iVertexCount == 0 || info.iTriangleCount == 0)
            return;

        FlushGLErrors();
        // Must come before SetVertexArrays, because OpenGL ties each array to the buffer bound at
        // the time its pointer is set.
        Bind();
        // Normals are fetched only when lighting or generated texture coordinates may need them.
        SetVertexArrays(0, glIsEnabled(GL_LIGHTING) || glIsEnabled(GL_TEXTURE_GEN_S) || glIsEnabled(GL_TEXTURE_GEN_T));
        GLExt.glDrawRangeElements(GL_TRIANGLES, info.iVertexStart, info.iVertexStart + info.iVertexCount - 1,
                                  info.iTriangleCount * 3, GL_UNSIGNED_SHORT,
                                  reinterpret_cast<const void*>(info.iTriangleStart * sizeof(ModelTriangle)));
        ASSERT_NO_GL_ERROR();
    }

private:
    void Bind() const
    {
        GLExt.glBindBufferARB(GL_ARRAY_BUFFER_ARB, m_iVertexBuffer);
        GLExt.glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, m_iTriangleBuffer);
    }

    void Upload() const
    {
        FlushGLErrors();
        Bind();
        GLExt.glBufferDataARB(GL_ARRAY_BUFFER_ARB, m_vVertices.size() * sizeof(CoreModelVertex), m_vVertices.data(),
                              GL_STATIC_DRAW_ARB);
        GLExt.glBufferDataARB(GL_ELEMENT_ARRAY_BUFFER_ARB, m_vTriangles.size() * sizeof(ModelTriangle),
                              m_vTriangles.data(), GL_STATIC_DRAW_ARB);
        ASSERT_NO_GL_ERROR();
    }

    GLuint m_iVertexBuffer = 0;
    GLuint m_iTriangleBuffer = 0;
};
} // namespace

std::unique_ptr<CoreCompiledGeometry> MakeOGLCompiledGeometry()
{
    // Draw needs the second function as much as the buffers, so both must be there.
    if (GLExt.glGenBuffersARB && GLExt.glDrawRangeElements)
        return std::make_unique<BufferObjectGeometry>();
    return std::make_unique<ClientArrayGeometry>();
}

void RebuildOGLCompiledGeometry()
{
    for (BufferObjectGeometry* pGeometry : BufferObjectGeometry::s_Live)
        pGeometry->Rebuild();
}
