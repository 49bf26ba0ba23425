/*
 * Loads the meshes of a Milkshape ASCII model and hands them to the renderer. MeshReader parses
 * the text in file order, checking counts and indices as it goes. LoadMilkshapeAscii then measures
 * the bounding box, lets GatherBones move a shared bone from the vertices to their mesh, and
 * passes the result to the compiled geometry that DISPLAY created.
 */
#include "display/CoreModelGeometry.h"

#include "core/PathUtil.h"
#include "display/CoreCompiledGeometry.h"
#include "display/CoreDisplay.h"
#include "display/MilkshapeReader.h"

#include <utility>

namespace
{
// All meshes share one store with 16-bit indices.
constexpr int MAX_VERTICES = 1 << 16;

// Reads the mesh section of a Milkshape ASCII file and passes over the rest.
class MeshReader : MilkshapeReader
{
public:
    explicit MeshReader(const CStdStr& sPath)
        : MilkshapeReader(sPath, "CoreModelGeometry::LoadMilkshapeAscii", REPORT_OWN_LINE)
    {
    }

    std::vector<ModelMesh> Read()
    {
        std::vector<ModelMesh> vMeshes;
        for (int iCount; FindSection("Meshes: %d", iCount);)
        {
            // A further mesh section is refused once meshes have been read.
            Require(vMeshes.empty());
            while (iCount--)
                vMeshes.push_back(ReadMesh());
        }
        return vMeshes;
    }

private:
    int8_t ToByte(int i) const
    {
        // Checked before narrowing: 200 is refused here, where a bare conversion would turn it
        // into -56.
        Require(std::in_range<int8_t>(i));
        return i;
    }

    ModelMesh ReadMesh()
    {
        char szName[32];
        int iFlags, iMaterial;
        // The width of 31 leaves room in szName for the terminating zero.
        ScanLine("\"%31[^\"]\" %d %d", szName, &iFlags, &iMaterial);

        ModelMesh mesh;
        mesh.sName = szName;
        mesh.nMaterialIndex = ToByte(iMaterial);
        ReadVertices(mesh);
        // The normals come before the triangles in the file, and are read first because an
        // argument is evaluated before the call.
        ReadTriangles(mesh, ReadNormals());
        return mesh;
    }

    void ReadVertices(ModelMesh& mesh)
    {
        const int iCount = ReadCount();
        // The limit covers all meshes together. With 65000 vertices read, 536 more fit and 537 are
        // refused. Subtracting from the limit avoids the overflow that adding a huge iCount could
        // cause.
        Require(iCount <= MAX_VERTICES - m_iTotalVertices);
        m_iTotalVertices += iCount;

        mesh.Vertices.resize(iCount);
        for (CoreModelVertex& v : mesh.Vertices)
        {
            int iFlags, iBone;
            ScanLine("%d %f %f %f %f %f %d", &iFlags, &v.p.x, &v.p.y, &v.p.z, &v.t.x, &v.t.y, &iBone);
            v.nBoneIndex = ToByte(iBone);
        }
    }

    std::vector<CoreVector3> ReadNormals()
    {
        std::vector<CoreVector3> vNormals;
        for (int i = ReadCount(); i > 0; --i)
        {
            CoreVector3& n = vNormals.emplace_back();
            ScanLine("%f %f %f", &n.x, &n.y, &n.z);
            // A zero normal has no direction and would mean dividing by zero, so it is kept as it
            // is. It still takes its place in the list, because triangles refer to normals by
            // position.
            if (Vec3Dot(n, n) > 0)
                Vec3Normalize(n, n);
        }
        return vNormals;
    }

    // The file gives a normal to each corner, but a vertex holds one: the last triangle to use it decides.
    void ReadTriangles(ModelMesh& mesh, const std::vector<CoreVector3>& vNormals)
    {
        for (int i = ReadCount(); i > 0; --i)
        {
            int iFlags, v[3], n[3], iSmoothingGroup;
            ScanLine("%d %d %d %d %d %d %d %d", &iFlags, &v[0], &v[1], &v[2], &n[0], &n[1], &n[2], &iSmoothingGroup);

            ModelTriangle& triangle = mesh.Triangles.emplace_back();
            for (int c = 0; c < 3; ++c)
            {
                // Both indices count from 0 within this mesh, and are checked before they are used
                // below.
                Require(v[c] >= 0 && v[c] < std::ssize(mesh.Vertices) && n[c] >= 0 && n[c] < std::ssize(vNormals));
                triangle[c] = v[c];
                mesh.Vertices[v[c]].n = vNormals[n[c]];
            }
        }
    }

    int m_iTotalVertices = 0;
};

// A mesh that follows one bone is moved by a matrix, which is much cheaper than moving each vertex.
void GatherBones(ModelMesh& mesh)
{
    // An empty mesh has no first vertex to ask and gets NO_BONE.
    const int8_t nBone = mesh.Vertices.empty() ? NO_BONE : mesh.Vertices.front().nBoneIndex;
    const auto HasOtherBone = [nBone](const CoreModelVertex& v) { return v.nBoneIndex != nBone; };
    if (nBone != NO_BONE && std::ranges::any_of(mesh.Vertices, HasOtherBone))
        return;

    // If every vertex follows bone 3, the mesh gets 3 and the vertices NO_BONE. If they follow 3
    // and then 5, the function has already returned and the vertices keep their bones.
    mesh.nBoneIndex = nBone;
    for (CoreModelVertex& v : mesh.Vertices)
        v.nBoneIndex = NO_BONE;
}
} // namespace

CoreModelGeometry::CoreModelGeometry() : m_pCompiledGeometry(DISPLAY->CreateCompiledGeometry()) {}

CoreModelGeometry::~CoreModelGeometry()
{
    DISPLAY->DeleteCompiledGeometry(m_pCompiledGeometry);
}

void CoreModelGeometry::LoadMilkshapeAscii(CStdStr sPath)
{
    ConvertBackslashes(sPath);
    // If reading throws, m_Meshes keeps what it had, since the assignment comes last.
    m_Meshes = MeshReader(sPath).Read();

    BoundingBoxReset(m_vMins, m_vMaxs);
    for (ModelMesh& mesh : m_Meshes)
    {
        for (const CoreModelVertex& v : mesh.Vertices)
            BoundingBoxAddPoint(v.p, m_vMins, m_vMaxs);
        GatherBones(mesh);
    }
    // Comes after GatherBones, so that the compiled geometry is given the final bone indices.
    m_pCompiledGeometry->Set(m_Meshes);
}

bool CoreModelGeometry::HasAnyPerVertexBones() const
{
    // Meshes with one shared bone don't count, as GatherBones has cleared the index in their
    // vertices.
    for (const ModelMesh& mesh : m_Meshes)
        for (const CoreModelVertex& v : mesh.Vertices)
            if (v.nBoneIndex != NO_BONE)
                return true;
    return false;
}
