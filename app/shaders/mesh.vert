#version 330 core
// Meshes: world position (bent by up to four joints for skinned meshes), normal for the
// light, texture coordinates with offset and scale, and where the point falls in the key
// light's shadow map. The shadow pass uses this shader too, with the light's view.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in uvec4 aJoints;
layout(location = 4) in vec4 aWeights;
layout(location = 5) in vec4 aColor;  // white when the mesh has no colours

uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;  // scale xy, offset zw
uniform float uOutline;     // push the surface out along its normals (outline pass)
uniform int uSkinned;
uniform mat4 uLightViewProjection;
uniform float uShadowNormalBias;  // receivers step out along their normal before the lookup

// Per joint: the matrix taking a bind-pose vertex to where its bone holds it now, in the
// renderer's local space.
layout(std140) uniform JointPalette {
  mat4 uJoints[128];
};

out vec3 vNormal;
out vec2 vUv;
out vec3 vWorld;
out vec4 vColor;
out vec3 vShadow;  // shadow map coordinates and depth, 0..1

void main() {
  vec4 position = vec4(aPosition, 1.0);
  vec3 normal = aNormal;
  if (uSkinned == 1) {
    mat4 skin = aWeights.x * uJoints[aJoints.x] + aWeights.y * uJoints[aJoints.y] +
                aWeights.z * uJoints[aJoints.z] + aWeights.w * uJoints[aJoints.w];
    position = skin * position;
    normal = mat3(skin) * normal;
  }
  vNormal = normalize(uNormalMatrix * normal);
  vec2 uv = aUv * uUvTransform.xy + uUvTransform.zw;
  vUv = vec2(uv.x, 1.0 - uv.y);  // textures are stored top row first
  vColor = aColor;
  vec4 world = uModel * position;
  world.xyz += vNormal * uOutline;
  vWorld = world.xyz;
  vec4 shadow = uLightViewProjection * vec4(world.xyz + vNormal * uShadowNormalBias, 1.0);
  vShadow = shadow.xyz * 0.5 + 0.5;
  gl_Position = uViewProjection * world;
}
